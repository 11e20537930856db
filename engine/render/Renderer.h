#pragma once
// What the render system hands to a backend each frame: the view of the main camera
// and the list of things to draw, back to front. A backend draws them (SDL windowed,
// software offscreen for screenshots) or only counts frames (headless).
#include <cstdint>
#include <span>

#include "engine/core/Math.h"

namespace rl {

class SpriteRenderer;
class SpriteShape;
class TextMesh;
class ParticleSystem;
struct UIDrawItem;

// The part of the world shown, and the pixels it fills.
struct View {
    Vec2 center;             // world point at the middle of the picture
    Vec2 halfExtents{5, 5};  // world units from the centre to the right and top edges
    Color background{0, 0, 0, 1};
    int width = 1080;   // pixels
    int height = 1920;  // pixels
};

// One thing to draw; exactly one of the pointers is set. The backend reads the
// component's current state (transform, sprite, colour, particles).
struct DrawItem {
    int layer = 0;               // sorting layer
    int order = 0;               // order within the layer
    float depth = 0;             // world z: larger z is further away and drawn first
    std::uint32_t sequence = 0;  // collection order, breaks the remaining ties
    const SpriteRenderer* sprite = nullptr;
    const SpriteShape* shape = nullptr;
    const TextMesh* text = nullptr;
    const ParticleSystem* particles = nullptr;
};

// Back-to-front order: layer, then order, then depth, then collection order.
inline bool drawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
}

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void beginFrame(const View& view) = 0;
    // Items come sorted back to front.
    virtual void draw(std::span<const DrawItem> items) = 0;
    // A renderer that makes pictures gets only the world items near the view, and then
    // the UI over them, in drawing order.
    virtual bool drawsPictures() const { return false; }
    virtual void drawUI(std::span<const UIDrawItem> items) { (void)items; }
    // Asked after beginFrame(): whether the frame makes so many pictures (the first, one
    // at a new size) that it is to be gone through twice. Then the draws up to
    // makePictures() only name the pictures they need, which makePictures() makes
    // together, and the frame is drawn for real after it.
    virtual bool gatherPictures() { return false; }
    virtual void makePictures() {}
    virtual void present() = 0;
};

// No window: counts frames and remembers the last frame's view and item count.
class HeadlessRenderer final : public Renderer {
  public:
    void beginFrame(const View& view) override { lastView_ = view; }
    void draw(std::span<const DrawItem> items) override { lastItemCount_ = items.size(); }
    void present() override { ++frames_; }

    std::int64_t frames() const { return frames_; }
    std::size_t lastItemCount() const { return lastItemCount_; }
    const View& lastView() const { return lastView_; }

  private:
    std::int64_t frames_ = 0;
    std::size_t lastItemCount_ = 0;
    View lastView_;
};

}  // namespace rl
