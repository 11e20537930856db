#pragma once
// The root of a screen-space UI tree. A canvas fills the screen; its reference
// resolution is the design size (1080 x 1920, portrait) and it scales to the real
// screen. Its transform is driven: the canvas sits at the screen centre with scale
// `scaleFactor()`, so world coordinates under a canvas are screen pixels with the origin
// at the bottom-left and y up. Its children lay out in reference pixels (see UIRect).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rl {

class Engine;

enum class ScreenMatchMode {
    // The whole reference area fits on the screen and the canvas grows along the
    // longer side: portrait phones of any aspect keep the full layout, and a landscape
    // window shows it whole with room at the sides.
    Expand,
    // Scale by the width (0), the height (1) or a logarithmic blend of the two.
    MatchWidthOrHeight,
};

std::string_view screenMatchModeName(ScreenMatchMode mode);
std::optional<ScreenMatchMode> screenMatchModeFromName(std::string_view name);

class Canvas final : public Component {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    Canvas();
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int sortingOrder = 0;  // canvases with a higher order draw and take pointers on top
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;

    Vec2 referenceResolution() const { return referenceResolution_; }
    // Both sides must be positive and finite; otherwise refused with an error line.
    void setReferenceResolution(Vec2 pixels);
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float match);  // 0..1, clamped; NaN refused

    // The screen in pixels (from the UI system; the reference resolution without one).
    Vec2 screenSize() const;
    // Screen pixels per reference pixel.
    float scaleFactor() const;
    // The canvas rect in reference pixels: the screen divided by the scale factor.
    Vec2 size() const;

    // A canvas under another canvas is only a container; the outermost one is the root.
    bool isRoot() const;
    // Places the canvas transform at the screen centre with the current scale.
    void apply();

  private:
    Vec2 referenceResolution_{1080, 1920};
    float match_ = 0;
    Vec2 appliedSize_;  // the size the rects were last laid out in
};

// The root canvas above (or on) an object, or nullptr when it is not under one.
Canvas* canvasOf(const GameObject& object);

// The root canvases of an engine's scene: found again, among the canvases that exist (not
// among all objects), only when its structure changes, and put in sorting order (ties in the order
// the objects were made) whenever asked, as sorting orders may change at any time. The layout, the
// pointer and the drawing all take their canvases from one of these, so they agree on which is on
// top.
class RootCanvases {
  public:
    // Finds the canvases again if the structure changed since the last call; true if so.
    bool refresh(const Engine& engine);
    const std::vector<Canvas*>& inSceneOrder() const { return found_; }
    const std::vector<Canvas*>& inSortingOrder();

  private:
    std::vector<Canvas*> found_;
    std::vector<Canvas*> ordered_;
    std::uint64_t version_ = 0;  // the structure version + 1 they were found at
};

}  // namespace rl
