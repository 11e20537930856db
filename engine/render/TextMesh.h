#pragma once
// Text placed in the world (the impact marker's distance): its string, colour, line
// height in world units and alignment about the object's position.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace rl {

enum class TextAlignment { Left, Center, Right };

class TextMesh final : public Drawable {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    Color color() const { return color_; }
    void setColor(Color color);
    float fontSize() const { return fontSize_; }  // line height, world units
    void setFontSize(float size);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }

    // The world box the text takes, estimated from its longest line and line count
    // (a glyph is about 0.6 of the line height wide), scaled by the object.
    Bounds bounds() const;

    void appendDrawItem(std::vector<DrawItem>& list) const override;

  private:
    std::string text_;
    Color color_;
    float fontSize_ = 0.5f;
    TextAlignment alignment_ = TextAlignment::Center;
    bool warned_ = false;
};

}  // namespace rl
