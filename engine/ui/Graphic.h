#pragma once
// What a UI object shows: a picture (Image) or a label (Text). Both tint with a colour,
// and both can take the pointer (raycastTarget) so that a press lands on them and goes
// to the nearest button above. A Panel is an object with a UIRect and an Image.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rl {

class Graphic : public Component {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    Color color;                // multiplies the picture or the glyphs
    bool raycastTarget = true;  // whether pointer presses stop here

  protected:
    Graphic() = default;
};

class Image final : public Graphic {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    // A sprite asset (drawn by the renderer); none draws a plain rect in `color`.
    const Asset* sprite = nullptr;
    // Off: the picture is stretched over the rect. On: it keeps its proportions and covers
    // the whole rect, scaled up and cut off at the rect's edges (a full-screen backdrop in
    // a window of another shape).
    bool cover = false;
    // Where a covering picture sits along the side it overflows, as a share of the overflow
    // from the left and from the bottom: 0 keeps the picture's left (bottom) edge on the
    // rect's, 1 its right (top) edge, 0.5 cuts both ends evenly.
    Vec2 coverAlignment{0.5f, 0.5f};
};

// The quad a covering picture of `pictureSize` (any unit, only its proportions count) is
// drawn over, for a rect with these corners (top-left, top-right, bottom-right,
// bottom-left): the rect grown along one of its sides until the two have the picture's
// proportions, placed by `alignment` (as Image::coverAlignment, each share clamped to
// 0..1). A rect of no size or a picture of no size stays as it is.
std::array<Vec2, 4> coverQuad(const std::array<Vec2, 4>& rect, Vec2 pictureSize,
                              Vec2 alignment = {0.5f, 0.5f});

// Where a label's lines sit in its rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

std::string_view textAnchorName(TextAnchor anchor);
std::optional<TextAnchor> textAnchorFromName(std::string_view name);

class Text final : public Graphic {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    std::string text;
    int fontSize = 40;            // reference pixels
    const Asset* font = nullptr;  // a font asset; none uses the renderer's default font
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace rl
