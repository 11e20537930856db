#pragma once
// A translucent copy of the best run's car that drives along that run's recording, in step
// with the run's clock. It has no bodies or colliders, so physics never sees it; it is drawn
// just behind the player's car. At the end of the recording it stands still beside a small
// flag with the best distance.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace rl {
class Template;
class TypeRegistry;
}  // namespace rl

namespace game {

struct RunRecording;

// The objects of a car that carry a rigid body, depth first: the body, then its wheels. A
// recording holds one pose per such object and step.
std::vector<rl::GameObject*> carBodies(rl::GameObject& car);

class GhostCar : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);   // its fields and operations by name
    static constexpr float kAlpha = 0.4f;    // how much of the car shows through
    static constexpr int kSortingOrder = 8;  // behind the cars (10 and up), over the floor
    static constexpr float kFlagScale = 0.6f;

    int shownStep = -1;     // the recorded step on show; -1 before the drive starts
    bool finished = false;  // it reached the end of the recording and stands there

    // Builds the look from `car` (the recorded car's template) and the end flag from `flag`,
    // labelled with the recording's distance (`bestMetres` when it states none).
    // False when the template's bodies do not match the recording.
    bool build(const RunRecording& recording, const rl::Template& car, const rl::Template* flag,
               int bestMetres);
    // Shows the recorded step `step` (clamped to the recording's end).
    void follow(int step);

  private:
    const RunRecording* recording_ = nullptr;
    std::vector<rl::Transform*> parts_;
    rl::Ref<rl::GameObject> flag_;
};

}  // namespace game
