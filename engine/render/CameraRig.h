#pragma once
// A camera rig: moves its object smoothly after a follow target (plus an offset) in
// LateUpdate, in game time. A rig that comes live, or gets a new target, starts on it at
// once instead of sweeping over from where it stood.
// Of the live rigs that drive one camera, the one with the highest priority places it
// (the latest shown wins a tie), so showing a second rig cuts the view to it and hiding
// it cuts back.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace rl {

class Camera;

class CameraRig final : public Behaviour {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    // What the rig follows; empty: the rig stands still.
    Ref<Transform> follow;
    // What the rig looks at. A side view never turns, so the rig only keeps it for the
    // code that sets it and for the driver.
    Ref<Transform> lookAt;
    // Added to the follow target's position, world units (z unused).
    Vec2 offset;
    // Higher wins the camera.
    int priority = 10;
    // true: leads a moving target by the distance the smoothing would trail behind it, so
    // at a steady speed the rig sits at target + offset (the offset is then a look-ahead
    // that holds at speed); false: a plain smoothed follow.
    bool leadMotion = false;
    // The camera this rig drives; empty: the camera on the rig's own object, else the
    // main camera.
    Ref<Camera> camera;

    // Seconds to close about 63% of the gap on each axis; 0 follows rigidly.
    Vec2 damping() const { return damping_; }
    void setDamping(Vec2 seconds);

    Camera* targetCamera() const;
    // When the rig last came live (orders rigs of equal priority).
    std::uint64_t liveSince() const { return liveSince_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    friend class RenderSystem;
    void snapTo(Transform& target);
    // Moves the camera along at once when this rig drives it, so that what runs after the
    // rigs in LateUpdate (backdrop layers) sees the view this frame will show.
    void moveCamera();

    Vec2 damping_{0.2f, 0.2f};
    Ref<Transform> followed_;  // the target of the last placement
    Vec2 followedAt_;          // where it was then
    Vec2 targetVelocity_;      // its smoothed motion, world units per game second
    bool snapPending_ = true;
    std::uint64_t liveSince_ = 0;
    bool warned_ = false;
};

}  // namespace rl
