/*
 * Sets the camera's orthographic size from the screen's shape and scales a backdrop to the
 * resulting view. Both steps take the screen from screenSize(), which falls back to 1080 by 1920
 * without a render system. ScreenSize reads the size that ResizeCamera writes, so the camera has
 * to be fitted first.
 */
#include "game/scenery/ScreenFit.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {
namespace {

rl::Vec2 screenSize(rl::Engine& engine) {
    auto* render = engine.service<rl::RenderSystem>();
    if (!render) return {1080, 1920};
    return {static_cast<float>(render->screenWidth()), static_cast<float>(render->screenHeight())};
}

}  // namespace

void ResizeCamera::Fitcam(rl::SpriteRenderer* reference) {
    auto* camera = gameObject().getComponent<rl::Camera>();
    if (!camera || !reference) {
        rl::log::error("ResizeCamera: needs a camera and a reference sprite on " +
                       gameObject().path());
        return;
    }
    const rl::Vec2 screen = screenSize(engine());
    const float aspect = screen.x / screen.y;
    const rl::Bounds bounds = reference->bounds();
    const float bw = bounds.extents.x * 2;
    const float bh = bounds.extents.y * 2;
    // The sprite's height cancels out, leaving bw / (2.1 * aspect), and the next line adds one
    // percent. For a sprite 5 wide on a 1080 by 2400 screen, s is about 5.34 and the view about
    // 4.81 wide.
    float s = ((bw / bh) / aspect) * (bh / 2.1f);
    s = s + s / 100;
    camera->setOrthographicSize(aspect > 0.5f ? 5.0f : s);
}

void ScreenSize::Start() {
    sr = gameObject().getComponent<rl::SpriteRenderer>();
    rl::Camera* main = rl::Camera::main(engine());
    if (!sr || !sr->sprite() || !main) {
        rl::log::error("ScreenSize: needs a sprite and a main camera on " + gameObject().path());
        return;
    }
    const float o = main->orthographicSize();
    const rl::Vec2 screen = screenSize(engine());
    const rl::Vec2 extents = sr->sprite()->bounds().extents;
    // View size over the sprite's own size: with o = 5 on 1080 by 1920, a 5 by 8 sprite gets scale
    // 1.125 by 1.25.
    transform().setLocalScale(
        {(2 * o / screen.y * screen.x) / (2 * extents.x), (2 * o) / (2 * extents.y), 1});
}

void ResizeCamera::bind(rl::TypeRegistry& r) {
    // Fitted when the camera is created, before the backdrops stretch themselves.
    r.add<ResizeCamera, rl::Behaviour>("ResizeCamera").order(-200).field("sp", &ResizeCamera::sp);
}

void ScreenSize::bind(rl::TypeRegistry& r) {
    r.add<ScreenSize, rl::Behaviour>("ScreenSize").field("sr", &ScreenSize::sr);
}

}  // namespace game
