/*
 * Holds the text's properties, estimates its world box and queues it for drawing. Setters that can
 * get a bad number refuse it and keep the old value, and bind() routes named fields through the
 * same setters. No font is consulted here: bounds() works from character and line counts alone.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Checks.h"

namespace rl {

namespace {
constexpr float kGlyphWidth = 0.6f;  // of the line height
}

void TextMesh::setColor(Color color) {
    if (detail::acceptFinite(detail::finiteColor(color), "TextMesh colour", warned_))
        color_ = color;
}

void TextMesh::setFontSize(float size) {
    // This has to precede the sign test, because NaN <= 0 is false and NaN would be stored.
    if (!detail::acceptFinite(isFinite(size), "TextMesh fontSize", warned_)) return;
    if (size <= 0) return log::error("TextMesh fontSize: must be positive");
    fontSize_ = size;
}

// Lines of 2 and 4 characters at font size 0.5 and scale 1 give 4 * 0.6 * 0.5 = 1.2 wide and 2 *
// 0.5 = 1 high. Empty text still counts as one line, with no width.
Bounds TextMesh::bounds() const {
    std::size_t longest = 0, lines = 1, run = 0;
    for (char c : text_) {
        if (c == '\n') {
            ++lines;
            run = 0;
            continue;
        }
        // Count characters, not the continuation bytes of UTF-8.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) longest = std::max(longest, ++run);
    }
    Vec3 scale = transform().lossyScale();
    Vec2 size{static_cast<float>(longest) * kGlyphWidth * fontSize_ * std::fabs(scale.x),
              static_cast<float>(lines) * fontSize_ * std::fabs(scale.y)};
    Vec2 at = transform().position().xy();
    // Left-aligned text starts at the object's position, so its centre lies half a width to the
    // right: at x = 3 and 1.2 wide, 3.6. Vertically the box is centred for every alignment.
    float shift = alignment_ == TextAlignment::Left    ? size.x / 2
                  : alignment_ == TextAlignment::Right ? -size.x / 2
                                                       : 0;
    return {{at.x + shift, at.y}, size * 0.5f};
}

void TextMesh::appendDrawItem(std::vector<DrawItem>& list) const {
    if (text_.empty()) return;
    DrawItem item = baseItem();
    // The item points at this mesh instead of copying the string, so the mesh must live until the
    // list is drawn.
    item.text = this;
    list.push_back(item);
}

void TextMesh::bind(TypeRegistry& r) {
    r.add<TextMesh, Drawable>("TextMesh")
        .property<std::string>(
            "text", [](TextMesh& t) { return t.text(); },
            [](TextMesh& t, const std::string& v) { t.setText(v); })
        .property<Color>(
            "color", [](TextMesh& t) { return t.color(); },
            [](TextMesh& t, const Color& v) { t.setColor(v); })
        .property<float>(
            "fontSize", [](TextMesh& t) { return t.fontSize(); },
            [](TextMesh& t, const float& v) { t.setFontSize(v); })
        .property<std::string>(
            "alignment",
            [](TextMesh& t) -> std::string {
                switch (t.alignment()) {
                    case TextAlignment::Left:
                        return "left";
                    case TextAlignment::Right:
                        return "right";
                    case TextAlignment::Center:
                        break;
                }
                return "center";
            },
            [](TextMesh& t, const std::string& v) {
                // Names match exactly, case included; an unknown one is logged and the alignment
                // stays as it was.
                if (v == "left")
                    t.setAlignment(TextAlignment::Left);
                else if (v == "center")
                    t.setAlignment(TextAlignment::Center);
                else if (v == "right")
                    t.setAlignment(TextAlignment::Right);
                else
                    log::error("TextMesh alignment: wanted left, center or right, got " + v);
            });
}

}  // namespace rl
