#pragma once
// The rectangle of a UI object, laid out in its parent's rectangle by anchors, a pivot
// and a size. Units are reference pixels of the canvas; y points up.
//
// - anchorMin / anchorMax: corners of the anchor area as fractions (0..1) of the parent
//   rect, (0, 0) its bottom-left. Equal anchors pin the object to one point; spread
//   anchors stretch it with the parent.
// - sizeDelta: size minus the anchor area's size (the plain size when anchors are equal).
// - pivot: the point of the rect (fractions of its size) the object is placed and
//   rotated by.
// - anchoredPosition: the pivot's offset from the anchor reference point (the point of
//   the anchor area at the pivot's fractions).
//
// The layout drives the transform's local position (x, y). A move of the transform from
// outside (a tween, a re-parent that keeps the world position) is taken over into
// anchoredPosition at the next layout, so both views stay one.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rl {

class Canvas;

// A rectangle on the screen in pixels: (x, y) is its top-left corner, y grows downwards,
// as the platform's pointer positions do.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

class UIRect final : public Component {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    // Non-finite values are refused with an error line, the rect unchanged.
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition();  // takes over an outside move of the transform first
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setPivot(Vec2 v);
    void setSizeDelta(Vec2 v);
    void setAnchoredPosition(Vec2 v);

    // Width and height in reference pixels (the canvas size for a canvas's own rect).
    Vec2 size() const;
    // Bottom-left corner relative to the pivot, in the object's own (unscaled) space.
    Vec2 localMin() const;

    // The rect on the screen (its bounding box if rotated); nullopt when the object is
    // not under a canvas. Brings the layout of the chain above it up to date first.
    std::optional<ScreenRect> screenRect();
    // Whether a screen point (pixels from the top-left) falls inside the rect, rotation
    // and scale included; false for a rect scaled to nothing.
    bool containsScreenPoint(Vec2 screen) const;

    // Recomputes this rect's local position from its parent's rect (which must be up to
    // date) and takes over outside moves. The UI system runs it over whole trees.
    void sync();
    // Syncs the canvas and every rect from the root down to this one.
    void syncChain();

    // Something every rect's layout may depend on changed (the screen's size).
    static void layoutChanged() { ++layoutEpoch_; }
    static std::uint64_t layoutEpoch() { return layoutEpoch_; }
    // Changes with every layout input and every change of the scene's structure; a rect
    // whose transform and key are as it last left them is in place.
    static std::uint64_t layoutKey(const Engine& engine);

  protected:
    void onActiveChanged(bool active) override;

  private:
    Vec2 anchorReference() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchoredPosition_;
    std::optional<Vec2> written_;  // the local position the layout last wrote

    // The canvas on this object and what this rect lays out in, found again only when
    // the scene's structure changes (the layout asks for them many times a frame).
    struct Links {
        Canvas* ownCanvas = nullptr;     // a root canvas on this object
        Canvas* parentCanvas = nullptr;  // a root canvas on the parent
        UIRect* parentRect = nullptr;    // else the parent's rect
        std::uint64_t version = 0;       // structure version + 1; 0 means never looked
    };
    const Links& links() const;
    mutable Links links_;

    // Layout inputs: anything that can move a rect bumps the epoch (a rect's own values, the
    // screen). A rect whose transform and epoch are as it last left them is in place.
    static inline std::uint64_t layoutEpoch_ = 1;
    std::uint64_t syncedKey_ = 0;
    std::uint32_t syncedVersion_ = 0;
    struct ParentRect {
        Vec2 size;
        Vec2 pivot;
    };
    ParentRect parentRect() const;
};

}  // namespace rl
