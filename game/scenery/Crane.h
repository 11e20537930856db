#pragma once
// A crane's jib swinging back and forth about the view axis, and objects that copy the
// rotation of another object (the cab that turns with the jib).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// Swings from -rotationRange to +rotationRange degrees and back, on the game clock since
// the app started: with the defaults one swing there and back every 4 seconds, standing at
// -30 degrees whenever the clock is a multiple of 4 seconds.
class CrainRot : public rl::Behaviour {
  public:
    float rotationSpeed = 30;  // degrees per second
    float rotationRange = 30;  // degrees either side of level

    void Update() override;
    // The angle at `seconds` of game time, degrees.
    float angleAt(double seconds) const;
};

class MyRotetion : public rl::Behaviour {
  public:
    rl::Ref<rl::GameObject> roteter;  // the object whose rotation is copied

    void Update() override;
};

}  // namespace game
