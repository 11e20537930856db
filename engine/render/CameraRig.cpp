#include "engine/render/CameraRig.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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
}

void CameraRig::OnDisable() {
    if (auto* system = engine().service<RenderSystem>()) system->track(*this, false);
}

namespace {
// The share of the remaining gap closed in `dt` seconds.
float closing(float damping, float dt) {
    return damping > 0 ? 1 - std::exp(-dt / damping) : 1;
}
}  // namespace

void CameraRig::LateUpdate() {
    Transform* target = follow.get();
    if (!target) return;
    float dt = engine().time().deltaTime();
    Vec3 at = transform().position();
    Vec3 goal = target->position();
    at.x += (goal.x + offset.x - at.x) * closing(damping_.x, dt);
    at.y += (goal.y + offset.y - at.y) * closing(damping_.y, dt);
    transform().setPosition(at);
}

}  // namespace rl
