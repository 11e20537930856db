#pragma once
// The render system: keeps the live cameras, rigs, animators, particle systems and
// drawables of one engine; advances particles and animators in game time, lets the
// rigs place their cameras at the end of the frame, and hands the main camera's view
// and the sorted draw list to the renderer. It is the same headless and windowed; only
// the renderer differs. Make it before the scene's objects and destroy it before the
// engine; the components find it as the engine's RenderSystem service.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIDraw.h"

namespace rl {

class Animator;
class Camera;
class CameraRig;
class Drawable;
class ParticleSystem;

class RenderSystem final : public EngineSystem {
  public:
    // `renderer` may be null (nothing is drawn) and is not owned.
    explicit RenderSystem(Engine& engine, Renderer* renderer = nullptr);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }

    // The screen the cameras render to, pixels (1080 x 1920 until the app says).
    void setScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // The live camera tagged "MainCamera" or flagged main with the highest depth (the
    // first of equals), or nullptr.
    Camera* mainCamera() const;
    // The live rig that drives `camera` now, or nullptr.
    CameraRig* activeRig(const Camera& camera) const;
    // Puts `camera` where the rig that drives it stands, if any.
    void followRig(Camera& camera);

    // The main camera's view at a picture size, and the sorted draw list of this moment;
    // with `near`, only the items that may show in that view.
    View view(int width, int height) const;
    const std::vector<DrawItem>& collect(const View* near = nullptr);
    // Draws the current scene through `renderer` at a picture size: the world, and for
    // a renderer that makes pictures the UI over it.
    void renderTo(Renderer& renderer, int width, int height);

    void onTimers(float dt) override;  // particles and animators
    void onFrameEnd() override;        // rigs place their cameras
    void onRender() override;          // the frame through the renderer

    // Called by the components when they come live (true) or leave (false).
    void track(Drawable& drawable, bool live);
    void track(Camera& camera, bool live);
    void track(CameraRig& rig, bool live);
    void track(Animator& animator, bool live);

  private:
    template <class T>
    struct List {
        std::vector<T*> items;  // removals leave nullptr until the next compact()
        std::unordered_map<const T*, std::size_t> slots;  // where each live item is in items
        bool holes = false;
        void set(T* item, bool live);
        void compact();
    };

    Engine& engine_;
    Renderer* renderer_;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    std::uint64_t rigSequence_ = 0;
    List<Drawable> drawables_;
    List<ParticleSystem> particles_;
    List<Camera> cameras_;
    List<CameraRig> rigs_;
    List<Animator> animators_;
    std::vector<DrawItem> drawList_;
    UIDrawList uiList_;
};

}  // namespace rl
