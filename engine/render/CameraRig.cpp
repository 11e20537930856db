#include "engine/render/CameraRig.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Checks.h"
#include "engine/render/RenderSystem.h"

namespace rl {

void CameraRig::setDamping(Vec2 seconds) {
    if (!detail::acceptFinite(isFinite(seconds), "CameraRig damping", warned_)) return;
    if (seconds.x < 0 || seconds.y < 0) {
        log::error("CameraRig damping: must not be negative");
        return;
    }
    damping_ = seconds;
}

Camera* CameraRig::targetCamera() const {
    if (auto* own = gameObject().getComponent<Camera>()) return own;
    if (Camera* c = camera.get()) return c;
    return Camera::main(engine());
}

void CameraRig::OnEnable() {
    if (auto* system = engine().service<RenderSystem>()) system->track(*this, true);
    // Placed now, so the frame that shows the rig already shows its target; the first
    // LateUpdate places it again in case the target moves or is set in between.
    snapPending_ = true;
    if (Transform* target = follow.get()) snapTo(*target);
}

void CameraRig::OnDisable() {
    if (auto* system = engine().service<RenderSystem>()) system->track(*this, false);
}

namespace {
// Seconds for the estimate of the target's speed to follow a change of it: long enough to
// even out frames that hold no physics step, short enough to keep up with the car.
constexpr float kSpeedSmoothing = 0.3f;

// The share of the remaining gap closed in `dt` seconds.
float closing(float damping, float dt) {
    return damping > 0 ? 1 - std::exp(-dt / damping) : 1;
}

// How far the smoothing trails a target moving at one unit per second, frames of `dt`:
// the gap g where the next frame closes exactly the target's own motion.
float trail(float damping, float dt) {
    if (!(damping > 0) || !(dt > 0)) return 0;
    float kept = std::exp(-dt / damping);
    return dt * kept / (1 - kept);
}
}  // namespace

void CameraRig::snapTo(Transform& target) {
    const Vec2 at = target.position().xy();
    followed_.reset(&target);
    followedAt_ = at;
    targetVelocity_ = {};
    snapPending_ = false;
    const float depth = transform().position().z;
    transform().setPosition({at.x + offset.x, at.y + offset.y, depth});
    moveCamera();
}

void CameraRig::moveCamera() {
    auto* system = engine().service<RenderSystem>();
    Camera* view = targetCamera();
    if (system && view) system->followRig(*view);
}

void CameraRig::LateUpdate() {
    Transform* target = follow.get();
    if (!target) return;
    if (snapPending_ || followed_.get() != target) return snapTo(*target);
    float dt = engine().time().deltaTime();
    if (!(dt > 0)) return;  // paused
    const Vec2 now = target->position().xy();
    const Vec2 moved = (now - followedAt_) * (1 / dt);
    followedAt_ = now;
    targetVelocity_ = targetVelocity_ + (moved - targetVelocity_) * closing(kSpeedSmoothing, dt);
    Vec3 at = transform().position();
    const float leadX = leadMotion ? targetVelocity_.x * trail(damping_.x, dt) : 0;
    const float leadY = leadMotion ? targetVelocity_.y * trail(damping_.y, dt) : 0;
    at.x += (now.x + offset.x + leadX - at.x) * closing(damping_.x, dt);
    at.y += (now.y + offset.y + leadY - at.y) * closing(damping_.y, dt);
    transform().setPosition(at);
    moveCamera();
}

void CameraRig::bind(TypeRegistry& r) {
    r.add<CameraRig, Behaviour>("CameraRig")
        .field("follow", &CameraRig::follow)
        .field("lookAt", &CameraRig::lookAt)
        .field("offset", &CameraRig::offset)
        .field("priority", &CameraRig::priority)
        .field("leadMotion", &CameraRig::leadMotion)
        .field("camera", &CameraRig::camera)
        .property<Vec2>(
            "damping", [](CameraRig& c) { return c.damping(); },
            [](CameraRig& c, const Vec2& v) { c.setDamping(v); });
}

}  // namespace rl
