/*
 * Works out the quad of a covering picture, turns text anchors into names and back, and registers
 * the fields of the three graphic types under string names. Text's alignment passes through the
 * same name table in both directions, so a name that was read can be set again.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/ui/EnumByName.h"

namespace rl {

namespace {
// The order must follow TextAnchor, because an enum value is used directly as an index here and an
// index is cast back to the enum.
constexpr std::array<std::string_view, 9> kAnchorNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                       "LowerLeft",  "LowerCenter",  "LowerRight"};
}

std::string_view textAnchorName(TextAnchor anchor) {
    return kAnchorNames[static_cast<std::size_t>(anchor)];
}

std::optional<TextAnchor> textAnchorFromName(std::string_view name) {
    for (std::size_t i = 0; i < kAnchorNames.size(); ++i)
        if (kAnchorNames[i] == name) return static_cast<TextAnchor>(i);
    return std::nullopt;
}

std::array<Vec2, 4> coverQuad(const std::array<Vec2, 4>& rect, Vec2 pictureSize, Vec2 alignment) {
    const Vec2 across = rect[1] - rect[0], up = rect[0] - rect[3];
    const float w = across.length(), h = up.length();
    // Written as a negated test so that a NaN size also returns the rect, before the divisions
    // below.
    if (!(w > 0 && h > 0 && pictureSize.x > 0 && pictureSize.y > 0)) return rect;
    // A square picture on a 200 by 100 rect has aspect 1: growX is max(1, 0.5) = 1 and growY is
    // max(1, 2) = 2. At share 0.5 the bottom edge then drops by half the rect's height.
    const float aspect = pictureSize.x / pictureSize.y;
    // Grow the side that is short for the picture's proportions; the other stays.
    const float growX = std::max(1.0f, h * aspect / w), growY = std::max(1.0f, w / aspect / h);
    // A NaN would pass through clamp, so a share that isn't finite centres the picture.
    auto share = [](float a) { return std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 0.5f; };
    const Vec2 bottomLeft = rect[3] - across * ((growX - 1) * share(alignment.x)) -
                            up * ((growY - 1) * share(alignment.y));
    const Vec2 wide = across * growX, tall = up * growY;
    return {bottomLeft + tall, bottomLeft + tall + wide, bottomLeft + wide, bottomLeft};
}

void Graphic::bind(TypeRegistry& r) {
    r.add<Graphic, Component>("Graphic")
        .field("color", &Graphic::color)
        .field("raycastTarget", &Graphic::raycastTarget);
}

void Image::bind(TypeRegistry& r) {
    r.add<Image, Graphic>("Image")
        .field("sprite", &Image::sprite)
        .field("cover", &Image::cover)
        .field("coverAlignment", &Image::coverAlignment);
}

void Text::bind(TypeRegistry& r) {
    r.add<Text, Graphic>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("font", &Text::font)
        .property<std::string>(
            "alignment", [](Text& t) { return std::string(textAnchorName(t.alignment)); },
            byName("Text.alignment", &Text::alignment, &textAnchorFromName));
}

}  // namespace rl
