#pragma once
// An orthographic camera looking along +z at its object's x and y. Screen points are
// pixels from the bottom-left corner of the screen, y up; viewport points run from
// (0, 0) at the bottom-left to (1, 1) at the top-right.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace rl {

class Engine;

class Camera final : public Component {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    // Half the height of the view, world units.
    float orthographicSize() const { return size_; }
    void setOrthographicSize(float size);
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color color);
    // Among several main cameras the highest depth wins.
    int depth() const { return depth_; }
    void setDepth(int depth) { depth_ = depth; }
    // A camera is a main camera when tagged "MainCamera" or flagged here.
    bool mainFlag() const { return mainFlag_; }
    void setMainFlag(bool main) { mainFlag_ = main; }
    bool isMainCandidate() const;

    // The screen it renders to; the app sets it (through RenderSystem::setScreenSize).
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    void setPixelSize(int width, int height);
    float aspect() const;

    // The world box the camera sees.
    Bounds view() const;
    Vec3 viewportToWorld(Vec2 viewport) const;  // z = 0
    Vec3 screenToWorld(Vec2 screen) const;      // z = 0
    Vec2 worldToScreen(Vec3 world) const;
    Vec2 worldToViewport(Vec3 world) const;

    // The engine's main camera (see RenderSystem::mainCamera), or nullptr.
    static Camera* main(Engine& engine);

  protected:
    void onActiveChanged(bool active) override;

  private:
    float size_ = 5;
    Color background_{0.19f, 0.3f, 0.47f, 1};
    int depth_ = 0;
    bool mainFlag_ = false;
    int pixelWidth_ = 1080;
    int pixelHeight_ = 1920;
    bool warned_ = false;
};

}  // namespace rl
