#include "app/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rl::app {

namespace {

// The icon's own units: the picture is 1 x 1, y up from the bottom edge.
// The car is drawn in the game's car units and scaled by kCarScale.
constexpr float kCarScale = 0.34f;
constexpr Vec2 kCarAt{0.5f, 0.43f};  // the car body's centre

Color rgb(unsigned hex, float alpha = 1) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
            static_cast<float>((hex >> 8) & 0xFF) / 255.0f, static_cast<float>(hex & 0xFF) / 255.0f,
            alpha};
}

Color darker(Color c, float by) {
    return {c.r * by, c.g * by, c.b * by, c.a};
}

// One piece of the picture: a sprite whose pivot sits at `at` (icon units).
struct Piece {
    SpriteDef def;
    Vec2 at;
};

Piece polygon(std::vector<Vec2> points, Vec2 at, float scale, Color fill, Color outline,
              float outlineWidth) {
    Piece p;
    p.def.shape = SpriteShapeKind::Polygon;
    for (Vec2& point : points) point = point * scale;
    p.def.points = std::move(points);
    p.def.fill = fill;
    p.def.outline = outline;
    p.def.outlineWidth = outlineWidth * scale;
    p.at = at;
    return p;
}

Piece circle(float radius, Vec2 at, Color fill, Color outline, float outlineWidth) {
    Piece p;
    p.def.shape = SpriteShapeKind::Circle;
    p.def.size = {2 * radius, 2 * radius};
    p.def.fill = fill;
    p.def.outline = outline;
    p.def.outlineWidth = outlineWidth;
    p.at = at;
    return p;
}

// A point of the car, in car units around the body's centre, as icon units.
Vec2 onCar(Vec2 local) {
    return kCarAt + local * kCarScale;
}

// The car body of the game's hatchback, its cabin centred, as one outline.
std::vector<Vec2> carBody() {
    const float half = 1.0f, top = 0.225f, cabin = 0.42f, roofHalf = 0.45f;
    const float baseHalf = roofHalf + cabin * 0.55f;
    return {{-half, -top},
            {half, -top},
            {half, top},
            {baseHalf, top},
            {roofHalf, top + cabin},
            {-roofHalf, top + cabin},
            {-baseHalf, top},
            {-half, top}};
}

// The egg: narrower at the top, as in the game.
std::vector<Vec2> eggOutline() {
    std::vector<Vec2> points;
    for (int i = 0; i < 24; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 24;
        const float rx = 0.25f * (1 - 0.12f * std::sin(a));
        points.push_back({rx * std::cos(a), 0.32f * std::sin(a) + 0.02f});
    }
    return points;
}

std::vector<Piece> pieces() {
    std::vector<Piece> all;
    Piece sky;
    sky.def.shape = SpriteShapeKind::RoundedBox;
    sky.def.size = {0.92f, 0.92f};
    sky.def.cornerRadius = 0.18f;
    sky.def.gradient = SpriteGradient{rgb(0xc8ecff), rgb(0x3f9fe6), true};
    sky.at = {0.5f, 0.5f};
    all.push_back(sky);

    // The hill, clipped to the sky's rounded square when drawn.
    std::vector<Vec2> hill;
    for (int i = 0; i <= 16; ++i) {
        const float x = static_cast<float>(i) / 16;
        hill.push_back({x, 0.235f + 0.03f * std::sin(x * kPi)});
    }
    hill.push_back({1, 0});
    hill.push_back({0, 0});
    std::reverse(hill.begin(), hill.end());
    Piece ground = polygon(hill, {0, 0}, 1, rgb(0x5cb85c), rgb(0x2f6f2f), 0.012f);
    ground.def.gradient = SpriteGradient{rgb(0x3d8b3d), rgb(0x6cc66c), true};
    all.push_back(ground);

    const Color body = rgb(0xe8413c);
    const Color line = darker(body, 0.45f);
    Piece car = polygon(carBody(), kCarAt, kCarScale, body, line, 0.06f);
    car.def.gradient = SpriteGradient{darker(body, 0.78f), body, true};
    all.push_back(car);
    all.push_back(polygon({{-0.38f, -0.18f}, {0.38f, -0.18f}, {0.32f, 0.13f}, {-0.32f, 0.13f}},
                          onCar({0, 0.42f}), kCarScale, rgb(0xbfe6ff), line, 0.05f));
    for (float x : {-0.7f, 0.7f}) {
        const Vec2 hub = onCar({x, -0.345f});
        all.push_back(
            circle(0.30f * kCarScale, hub, rgb(0x2b2b2e), rgb(0x111114), 0.05f * kCarScale));
        all.push_back(
            circle(0.14f * kCarScale, hub, rgb(0xc9ccd3), rgb(0x6b6f78), 0.03f * kCarScale));
    }
    Piece egg = polygon(eggOutline(), onCar({0, 0.645f + 0.30f}), kCarScale, rgb(0xfbf3e4),
                        rgb(0x8a6a4a), 0.035f);
    egg.def.gradient = SpriteGradient{rgb(0xe9dcc3), rgb(0xfffaf0), true};
    all.push_back(egg);
    return all;
}

struct Rgba {
    float r, g, b, a;
};

Rgba unpack(std::uint32_t p) {
    return {static_cast<float>((p >> 16) & 0xFF) / 255, static_cast<float>((p >> 8) & 0xFF) / 255,
            static_cast<float>(p & 0xFF) / 255, static_cast<float>(p >> 24) / 255};
}

// `top` drawn on `under` and kept inside it (the picture's alpha stays the frame's), straight
// alpha.
std::uint32_t atop(std::uint32_t under, std::uint32_t top) {
    const Rgba u = unpack(under), t = unpack(top);
    auto mix = [&](float tc, float uc) { return tc * t.a + uc * (1 - t.a); };
    return packColor({mix(t.r, u.r), mix(t.g, u.g), mix(t.b, u.b), u.a});
}

}  // namespace

SpriteRaster drawAppIcon(int size) {
    size = std::clamp(size, 16, 1024);
    SpriteRaster icon;
    icon.width = icon.height = icon.contentWidth = icon.contentHeight = size;
    icon.pixels.assign(static_cast<std::size_t>(size) * size, 0);
    const float pixels = static_cast<float>(size);
    bool first = true;
    for (const Piece& piece : pieces()) {
        const Sprite sprite("icon", piece.def);
        RasterRequest request;
        request.pixelsPerUnit = {pixels, pixels};
        request.strokeScale = pixels;
        request.padding = 2;
        SpriteRaster raster;
        rasterizeSprite(sprite, request, raster);
        const Bounds b = sprite.bounds();
        const int left =
            static_cast<int>(std::lround((piece.at.x + b.min().x) * pixels)) - raster.padding;
        const int top =
            static_cast<int>(std::lround((1 - piece.at.y - b.max().y) * pixels)) - raster.padding;
        for (int y = 0; y < raster.height; ++y)
            for (int x = 0; x < raster.width; ++x) {
                const int ix = left + x, iy = top + y;
                if (ix < 0 || iy < 0 || ix >= size || iy >= size) continue;
                std::uint32_t& dst = icon.pixels[static_cast<std::size_t>(iy) * size + ix];
                const std::uint32_t src =
                    raster.pixels[static_cast<std::size_t>(y) * raster.width + x];
                // The sky is the frame: everything after it stays inside its rounded square.
                dst = first ? src : atop(dst, src);
            }
        first = false;
    }
    return icon;
}

}  // namespace rl::app
