#pragma once
// Turns a sprite's recipe into pixels: the shape (box, rounded box, circle or polygon)
// with anti-aliased edges, its flat fill or gradient, and an outline of the recipe's
// width drawn inside the shape's edge. Pure CPU work, done once per sprite and pixel
// scale; the renderer uploads the result as a texture.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace rl {

// A rectangle of a picture's pixels: columns x..x+width, rows y..y+height from the top.
struct RasterPart {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

struct RasterRequest {
    Vec2 pixelsPerUnit{100, 100};  // texture pixels per sprite unit, along x and y
    float strokeScale = 100;       // pixels per unit for the outline width and corner radius
    int padding = 1;               // transparent pixels around the shape, for its soft edge
    bool greyed = false;           // colours turned to their grey (a disabled button)
    int largestSide = 4096;        // pixels; a bigger picture is drawn smaller
    // Only these pixels of the picture are drawn and held (all of them when empty): a
    // picture cut off on screen is made no bigger than what shows.
    RasterPart part;
};

// Straight (not premultiplied) alpha, 0xAARRGGBB, rows from the top. The picture covers
// the sprite's bounds plus `padding` pixels on every side; the bounds span exactly
// `contentWidth` x `contentHeight` pixels of it. `pixels` holds `width` x `height` of
// them from (`left`, `top`) on: the whole picture, `wholeWidth` x `wholeHeight`, unless
// the request asked for a part.
struct SpriteRaster {
    int width = 0;
    int height = 0;
    int contentWidth = 0;
    int contentHeight = 0;
    int padding = 0;
    int left = 0, top = 0;
    int wholeWidth = 0, wholeHeight = 0;
    std::vector<std::uint32_t> pixels;
};

// The texture size a request gives, before drawing (contentWidth/Height and padding),
// of the whole picture.
SpriteRaster rasterSize(const Sprite& sprite, const RasterRequest& request);
// Draws the sprite. Sizes are at least 1 pixel a side.
void rasterizeSprite(const Sprite& sprite, const RasterRequest& request, SpriteRaster& out);
// `source` (a whole picture) turned by `radians` (counter-clockwise on screen) about its
// centre, and first mirrored top to bottom when `mirrored`, sampled between pixels so its
// soft edges stay soft at every angle. The picture grows to hold the turned one, with a
// clear pixel of room; `padding` and the content size stay those of the source.
void turnRaster(const SpriteRaster& source, float radians, bool mirrored, SpriteRaster& out);
// A soft round dot `diameter` pixels wide: white, alpha falling from the centre.
void rasterizeDot(int diameter, SpriteRaster& out);

// 0xAARRGGBB of a colour (channels clamped to 0..1).
std::uint32_t packColor(Color c);

}  // namespace rl
