/*
 * Keeps a camera's view settings and converts points between world, viewport and screen. The
 * conversions all rest on view(), which is worked out afresh from the object's position, size_ and
 * the pixel size, so nothing needs updating when the camera moves. The setters refuse bad values
 * and keep the old ones, which is what lets the conversions divide without checks.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Checks.h"
#include "engine/render/RenderSystem.h"

namespace rl {

void Camera::setOrthographicSize(float size) {
    // The finite test has to come first: NaN <= 0 is false, so NaN would slip past the sign test
    // below.
    if (!detail::acceptFinite(isFinite(size), "Camera size", warned_)) return;
    if (size <= 0) {
        log::error("Camera size: must be positive, got " + std::to_string(size));
        return;
    }
    size_ = size;
}

void Camera::setBackgroundColor(Color color) {
    if (detail::acceptFinite(detail::finiteColor(color), "Camera background", warned_))
        background_ = color;
}

bool Camera::isMainCandidate() const {
    return mainFlag_ || gameObject().compareTag("MainCamera");
}

void Camera::setPixelSize(int width, int height) {
    // Width and height change together or not at all, and a zero height never reaches the division
    // in aspect().
    if (width <= 0 || height <= 0) {
        log::error("Camera screen size: must be positive, got " + std::to_string(width) + " x " +
                   std::to_string(height));
        return;
    }
    pixelWidth_ = width;
    pixelHeight_ = height;
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_);
}

// The second part holds half sizes. With the defaults, size 5 and 1080 x 1920 pixels, the aspect
// is 0.5625 and the extents are 2.8125 by 5.
Bounds Camera::view() const {
    return {transform().position().xy(), {size_ * aspect(), size_}};
}

Vec3 Camera::viewportToWorld(Vec2 v) const {
    Bounds b = view();
    Vec2 lo = b.min();
    return {lo.x + v.x * 2 * b.extents.x, lo.y + v.y * 2 * b.extents.y, 0};
}

// Nothing is clamped, so a point outside the view gives values below 0 or above 1. The world z is
// ignored.
Vec2 Camera::worldToViewport(Vec3 world) const {
    Bounds b = view();
    Vec2 lo = b.min();
    return {(world.x - lo.x) / (2 * b.extents.x), (world.y - lo.y) / (2 * b.extents.y)};
}

Vec3 Camera::screenToWorld(Vec2 s) const {
    return viewportToWorld(
        {s.x / static_cast<float>(pixelWidth_), s.y / static_cast<float>(pixelHeight_)});
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    Vec2 v = worldToViewport(world);
    return {v.x * static_cast<float>(pixelWidth_), v.y * static_cast<float>(pixelHeight_)};
}

Camera* Camera::main(Engine& engine) {
    auto* system = engine.service<RenderSystem>();
    return system ? system->mainCamera() : nullptr;
}

void Camera::onActiveChanged(bool active) {
    if (auto* system = engine().service<RenderSystem>()) system->track(*this, active);
}

// Size and background go through the checking setters, so setting them by name is refused on the
// same terms as in code. The last three have a getter only.
void Camera::bind(TypeRegistry& r) {
    r.add<Camera, Component>("Camera")
        .property<float>(
            "size", [](Camera& c) { return c.orthographicSize(); },
            [](Camera& c, const float& v) { c.setOrthographicSize(v); })
        .property<Color>(
            "background", [](Camera& c) { return c.backgroundColor(); },
            [](Camera& c, const Color& v) { c.setBackgroundColor(v); })
        .property<int>(
            "depth", [](Camera& c) { return c.depth(); },
            [](Camera& c, const int& v) { c.setDepth(v); })
        .property<bool>(
            "main", [](Camera& c) { return c.mainFlag(); },
            [](Camera& c, const bool& v) { c.setMainFlag(v); })
        .property<float>("aspect", [](Camera& c) { return c.aspect(); })
        .property<int>("pixelWidth", [](Camera& c) { return c.pixelWidth(); })
        .property<int>("pixelHeight", [](Camera& c) { return c.pixelHeight(); });
}

}  // namespace rl
