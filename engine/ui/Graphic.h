#pragma once
// What a UI object shows: a picture (Image) or a label (Text). Both tint with a colour,
// and both can take the pointer (raycastTarget) so that a press lands on them and goes
// to the nearest button above. A Panel is an object with a UIRect and an Image.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rl {

class Graphic : public Component {
  public:
    Color color;                // multiplies the picture or the glyphs
    bool raycastTarget = true;  // whether pointer presses stop here

  protected:
    Graphic() = default;
};

class Image final : public Graphic {
  public:
    // A sprite asset (drawn by the renderer); none draws a plain rect in `color`.
    const Asset* sprite = nullptr;
};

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
    std::string text;
    int fontSize = 40;            // reference pixels
    const Asset* font = nullptr;  // a font asset; none uses the renderer's default font
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace rl
