#include "engine/render/SpriteRaster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ColorMath.h"

namespace rl {

namespace {

constexpr float kNoEdge = 1e9f;  // "no edge near": the distance of a pixel far from every edge

// Row `j` of the whole picture among the rows held; its first pixel is column `out.left`.
std::uint32_t* heldRow(SpriteRaster& out, int j) {
    return out.pixels.data() + static_cast<std::size_t>(j - out.top) * out.width;
}

std::uint32_t channel(float v) {
    return colors::byte(v);
}

// Where the picture's pixels lie in the sprite's units, and its colours.
struct Paint {
    int pad = 0;
    float sx = 1, sy = 1;  // pixels per unit
    Vec2 lo, hi;           // the sprite's bounds, its own units
    Color fill;
    std::optional<SpriteGradient> gradient;
    std::optional<Color> outline;
    float stroke = 0;  // outline width, pixels
    bool greyed = false;

    // The fill at pixel row/column centre (x, y), picture pixels.
    Color fillAt(float x, float y) const {
        if (!gradient) return fill;
        float t = gradient->vertical ? 1.0f - (y - static_cast<float>(pad)) / ((hi.y - lo.y) * sy)
                                     : (x - static_cast<float>(pad)) / ((hi.x - lo.x) * sx);
        return colors::lerp(gradient->from, gradient->to, std::clamp(t, 0.0f, 1.0f));
    }

    // The pixel for a signed distance to the shape's edge (negative inside), pixels.
    std::uint32_t shade(float d, float x, float y) const {
        // Well outside: clear (colour only matters next to the edge, for filtering).
        if (d >= 1.5f) return 0;
        if (d <= -(stroke + 0.5f)) return inside(x, y);  // well inside: the fill alone
        float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
        Color c = fillAt(x, y);
        if (outline) {
            float inner = std::clamp(0.5f - (d + stroke), 0.0f, 1.0f);
            c = colors::lerp(*outline, c, inner);
        }
        if (greyed) c = colors::grey(c);
        return channel(c.a * cover) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
    }

    // Whether the fill well inside is the same all along a row.
    bool sameAlongRows() const { return !gradient || gradient->vertical; }

  private:
    // The fill pixel well inside. Pictures are drawn row by row, so unless the gradient
    // runs across, the last row's answer holds for the whole row.
    std::uint32_t inside(float x, float y) const {
        const bool byRow = sameAlongRows();
        if (byRow && y == insideRow_) return insidePixel_;
        Color c = fillAt(x, y);
        if (greyed) c = colors::grey(c);
        std::uint32_t pixel =
            channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
        if (byRow) {
            insideRow_ = y;
            insidePixel_ = pixel;
        }
        return pixel;
    }
    mutable float insideRow_ = -1;
    mutable std::uint32_t insidePixel_ = 0;
};

// Box and rounded box: the exact distance to a rectangle with round corners.
void drawRoundedBox(const Paint& k, float radius, SpriteRaster& out) {
    float cx = static_cast<float>(out.wholeWidth) / 2, cy = static_cast<float>(out.wholeHeight) / 2;
    float bx = static_cast<float>(out.contentWidth) / 2,
          by = static_cast<float>(out.contentHeight) / 2;
    float r = std::clamp(radius, 0.0f, std::min(bx, by));
    // A pixel further inside than this (in both directions) is a pixel clear of the edge
    // and its outline, with a pixel to spare: the fill alone.
    const float deep = std::min(0.0f, r - (k.stroke + 0.5f)) - 1.0f;
    const int x0 = out.left, x1 = out.left + out.width;
    for (int j = out.top; j < out.top + out.height; ++j) {
        float y = static_cast<float>(j) + 0.5f;
        float qy = std::fabs(y - cy) - (by - r);
        std::uint32_t* row = heldRow(out, j);
        // The row's run of such pixels, [from, to).
        int from = x1, to = x1;
        if (qy <= deep) {
            const float half = (bx - r) + deep;
            from = std::max(x0, static_cast<int>(std::ceil(cx - half - 0.5f)));
            to = std::min(x1, static_cast<int>(std::floor(cx + half - 0.5f)) + 1);
            if (from >= to) from = to = x1;
        }
        for (int i = x0; i < x1; ++i) {
            float x = static_cast<float>(i) + 0.5f;
            if (i == from) {
                if (k.sameAlongRows()) {
                    std::fill(row + (from - x0), row + (to - x0), k.shade(-kNoEdge, x, y));
                } else {
                    for (int f = from; f < to; ++f)
                        row[f - x0] = k.shade(-kNoEdge, static_cast<float>(f) + 0.5f, y);
                }
                i = to - 1;
                continue;
            }
            float qx = std::fabs(x - cx) - (bx - r);
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
            row[i - x0] = k.shade(d, x, y);
        }
    }
}

// Circle, or an ellipse when the box is not square (distance to first order).
void drawEllipse(const Paint& k, SpriteRaster& out) {
    float cx = static_cast<float>(out.wholeWidth) / 2, cy = static_cast<float>(out.wholeHeight) / 2;
    float rx = static_cast<float>(out.contentWidth) / 2,
          ry = static_cast<float>(out.contentHeight) / 2;
    for (int j = out.top; j < out.top + out.height; ++j) {
        float y = static_cast<float>(j) + 0.5f;
        std::uint32_t* row = heldRow(out, j);
        for (int i = out.left; i < out.left + out.width; ++i) {
            float x = static_cast<float>(i) + 0.5f;
            float dx = x - cx, dy = y - cy;
            float d;
            if (rx == ry) {
                d = std::sqrt(dx * dx + dy * dy) - rx;
            } else {
                float kx = dx / rx, ky = dy / ry;
                float kk = std::sqrt(kx * kx + ky * ky);
                float gx = dx / (rx * rx), gy = dy / (ry * ry);
                float g = std::sqrt(gx * gx + gy * gy);
                d = g > 0 ? (kk - 1) * kk / g : -std::min(rx, ry);
            }
            row[i - out.left] = k.shade(d, x, y);
        }
    }
}

struct RasterEdge {
    float ax, ay, bx, by;
    float minX, maxX, minY, maxY;  // bounds grown by the band that needs a distance
};

float segmentDistance(const RasterEdge& e, float x, float y) {
    float ex = e.bx - e.ax, ey = e.by - e.ay;
    float len2 = ex * ex + ey * ey;
    float t = len2 > 0 ? std::clamp(((x - e.ax) * ex + (y - e.ay) * ey) / len2, 0.0f, 1.0f) : 0;
    float dx = e.ax + ex * t - x, dy = e.ay + ey * t - y;
    return std::sqrt(dx * dx + dy * dy);
}

// Any simple polygon, concave ones too: inside by the crossings of each row, the
// distance only near the edges (the only place it changes the pixel).
void drawPolygon(const Paint& k, const std::vector<Vec2>& outline, SpriteRaster& out) {
    const float band = k.stroke + 1.5f;
    std::vector<RasterEdge> edges;
    const std::size_t n = outline.size();
    auto toPixel = [&](Vec2 p) {
        return Vec2{static_cast<float>(k.pad) + (p.x - k.lo.x) * k.sx,
                    static_cast<float>(k.pad) + (k.hi.y - p.y) * k.sy};
    };
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = toPixel(outline[i]), b = toPixel(outline[(i + 1) % n]);
        edges.push_back({a.x, a.y, b.x, b.y, std::min(a.x, b.x) - band, std::max(a.x, b.x) + band,
                         std::min(a.y, b.y) - band, std::max(a.y, b.y) + band});
    }
    std::vector<const RasterEdge*> near, active;
    std::vector<float> crossings;
    const int x0 = out.left, x1 = out.left + out.width;
    for (int j = out.top; j < out.top + out.height; ++j) {
        float y = static_cast<float>(j) + 0.5f;
        near.clear();
        crossings.clear();
        for (const RasterEdge& e : edges) {
            if (y >= e.minY && y <= e.maxY) near.push_back(&e);
            if ((e.ay <= y) != (e.by <= y))
                crossings.push_back(e.ax + (y - e.ay) * (e.bx - e.ax) / (e.by - e.ay));
        }
        std::sort(crossings.begin(), crossings.end());
        // Along the row, only the edges whose band the pixel is in: they join as x reaches
        // their band and leave once it is past.
        std::sort(near.begin(), near.end(),
                  [](const RasterEdge* a, const RasterEdge* b) { return a->minX < b->minX; });
        active.clear();
        std::size_t passed = 0, joined = 0;
        std::uint32_t* row = heldRow(out, j);
        for (int i = x0; i < x1;) {
            float x = static_cast<float>(i) + 0.5f;
            while (passed < crossings.size() && crossings[passed] <= x) ++passed;
            while (joined < near.size() && near[joined]->minX <= x)
                active.push_back(near[joined++]);
            std::erase_if(active, [x](const RasterEdge* e) { return e->maxX < x; });
            bool inside = passed % 2 == 1;
            if (active.empty()) {
                // No edge near until the next crossing or the next edge's band: the pixels
                // up to there are all clear, or all the fill.
                int end = i + 1;
                const float until =
                    std::min(passed < crossings.size() ? crossings[passed] : kNoEdge,
                             joined < near.size() ? near[joined]->minX : kNoEdge);
                while (end < x1 && static_cast<float>(end) + 0.5f < until) ++end;
                if (inside) {
                    if (k.sameAlongRows()) {
                        std::fill(row + (i - x0), row + (end - x0), k.shade(-kNoEdge, x, y));
                    } else {
                        for (int f = i; f < end; ++f)
                            row[f - x0] = k.shade(-kNoEdge, static_cast<float>(f) + 0.5f, y);
                    }
                }
                i = end;
                continue;
            }
            float d = kNoEdge;
            for (const RasterEdge* e : active) d = std::min(d, segmentDistance(*e, x, y));
            row[i - x0] = k.shade(inside ? -d : d, x, y);
            ++i;
        }
    }
}

// Draws `top` over `out` with its top-left pixel at (x0, y0); straight alpha.
void blendOver(const SpriteRaster& top, int x0, int y0, SpriteRaster& out) {
    for (int j = std::max(0, -y0); j < top.height && y0 + j < out.height; ++j)
        for (int i = std::max(0, -x0); i < top.width && x0 + i < out.width; ++i) {
            const std::uint32_t s = top.pixels[static_cast<std::size_t>(j) * top.width + i];
            const float sa = static_cast<float>(s >> 24) / 255.0f;
            if (sa <= 0) continue;
            std::uint32_t& d = out.pixels[static_cast<std::size_t>(y0 + j) * out.width + (x0 + i)];
            // Over nothing, or opaque: the result is the top pixel as it is.
            if (sa >= 1 || (d >> 24) == 0) {
                d = s;
                continue;
            }
            const float da = static_cast<float>(d >> 24) / 255.0f;
            const float a = sa + da * (1 - sa);
            auto mix = [&](int shift) {
                const float sc = static_cast<float>((s >> shift) & 0xFF);
                const float dc = static_cast<float>((d >> shift) & 0xFF);
                return static_cast<std::uint32_t>(
                    std::lround((sc * sa + dc * da * (1 - sa)) / std::max(a, 1e-6f)));
            };
            d = channel(a) << 24 | mix(16) << 16 | mix(8) << 8 | mix(0);
        }
}

}  // namespace

std::uint32_t packColor(Color c) {
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

SpriteRaster rasterSize(const Sprite& sprite, const RasterRequest& request) {
    SpriteRaster r;
    Vec2 size = sprite.bounds().size();
    float w = size.x * std::fabs(request.pixelsPerUnit.x);
    float h = size.y * std::fabs(request.pixelsPerUnit.y);
    r.padding = std::clamp(request.padding, 0, 8);
    int largest = std::max(16, request.largestSide) - 2 * r.padding;
    // Too big a request is drawn smaller, keeping the shape's proportions.
    float shrink = std::min({1.0f, static_cast<float>(largest) / std::max(w, 1.0f),
                             static_cast<float>(largest) / std::max(h, 1.0f)});
    r.contentWidth = std::clamp(static_cast<int>(std::lround(w * shrink)), 1, largest);
    r.contentHeight = std::clamp(static_cast<int>(std::lround(h * shrink)), 1, largest);
    r.width = r.wholeWidth = r.contentWidth + 2 * r.padding;
    r.height = r.wholeHeight = r.contentHeight + 2 * r.padding;
    return r;
}

namespace {

// The pixels of a picture of that size that `part` asks for: all of them for no part,
// at least one.
RasterPart heldPart(RasterPart part, int wholeWidth, int wholeHeight) {
    if (part.empty()) return {0, 0, wholeWidth, wholeHeight};
    const int x0 = std::clamp(part.x, 0, wholeWidth - 1),
              y0 = std::clamp(part.y, 0, wholeHeight - 1);
    const int x1 = std::clamp(part.x + part.width, x0 + 1, wholeWidth);
    const int y1 = std::clamp(part.y + part.height, y0 + 1, wholeHeight);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void rasterizeSprite(const Sprite& sprite, const RasterRequest& request, SpriteRaster& out) {
    out = rasterSize(sprite, request);
    const RasterPart held = heldPart(request.part, out.wholeWidth, out.wholeHeight);
    out.left = held.x;
    out.top = held.y;
    out.width = held.width;
    out.height = held.height;
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    const SpriteDef& def = sprite.def();
    Bounds b = sprite.bounds();
    Paint k;
    k.pad = out.padding;
    k.lo = b.min();
    k.hi = b.max();
    k.sx = static_cast<float>(out.contentWidth) / std::max(b.size().x, 1e-6f);
    k.sy = static_cast<float>(out.contentHeight) / std::max(b.size().y, 1e-6f);
    k.fill = def.fill;
    k.gradient = def.gradient;
    k.outline = def.outline;
    // A smaller picture than asked for (too big a request) thins the outline alike.
    float shrink = std::min(k.sx / std::max(std::fabs(request.pixelsPerUnit.x), 1e-6f),
                            k.sy / std::max(std::fabs(request.pixelsPerUnit.y), 1e-6f));
    float strokeScale = request.strokeScale * std::min(shrink, 1.0f);
    k.stroke = def.outline ? def.outlineWidth * strokeScale : 0;
    k.greyed = request.greyed;
    // A clear shape without an outline (the base of a picture made of parts) leaves the
    // cleared pixels as they are.
    const bool clear =
        !def.outline &&
        (def.gradient ? def.gradient->from.a <= 0 && def.gradient->to.a <= 0 : def.fill.a <= 0);
    if (!clear) {
        switch (def.shape) {
            case SpriteShapeKind::Box:
                drawRoundedBox(k, 0, out);
                break;
            case SpriteShapeKind::RoundedBox:
                drawRoundedBox(k, def.cornerRadius * strokeScale, out);
                break;
            case SpriteShapeKind::Circle:
                drawEllipse(k, out);
                break;
            case SpriteShapeKind::Polygon:
                drawPolygon(k, sprite.outline(), out);
                break;
        }
    }
    if (def.layers.empty()) return;
    RasterRequest forLayer = request;
    forLayer.padding = 1;
    SpriteRaster layer;
    for (const SpriteLayer& l : def.layers) {
        forLayer.pixelsPerUnit = {k.sx * l.scale, k.sy * l.scale};
        forLayer.strokeScale = strokeScale * l.scale;
        forLayer.part = {};
        const SpriteRaster size = rasterSize(*l.sprite, forLayer);
        Bounds lb = l.sprite->bounds();
        // The layer's top-left pixel in the picture.
        int x0 =
            static_cast<int>(std::lround(static_cast<float>(k.pad) +
                                         (l.offset.x + lb.min().x * l.scale - k.lo.x) * k.sx)) -
            size.padding;
        int y0 =
            static_cast<int>(std::lround(static_cast<float>(k.pad) +
                                         (k.hi.y - (l.offset.y + lb.max().y * l.scale)) * k.sy)) -
            size.padding;
        // Only the layer's pixels over the ones held, when any are.
        forLayer.part = {out.left - x0, out.top - y0, out.width, out.height};
        if (forLayer.part.x >= size.wholeWidth || forLayer.part.y >= size.wholeHeight ||
            forLayer.part.x + forLayer.part.width <= 0 ||
            forLayer.part.y + forLayer.part.height <= 0)
            continue;
        rasterizeSprite(*l.sprite, forLayer, layer);
        blendOver(layer, x0 + layer.left - out.left, y0 + layer.top - out.top, out);
    }
}

void turnRaster(const SpriteRaster& source, float radians, bool mirrored, SpriteRaster& out) {
    const float c = std::cos(radians), s = std::sin(radians);
    const float w = static_cast<float>(source.width), h = static_cast<float>(source.height);
    // (A hair under whole, so a right angle keeps the picture's own size.)
    out.width = static_cast<int>(std::ceil(std::fabs(c) * w + std::fabs(s) * h - 1e-3f)) + 2;
    out.height = static_cast<int>(std::ceil(std::fabs(s) * w + std::fabs(c) * h - 1e-3f)) + 2;
    out.contentWidth = source.contentWidth;
    out.contentHeight = source.contentHeight;
    out.padding = source.padding;
    out.left = out.top = 0;
    out.wholeWidth = out.width;
    out.wholeHeight = out.height;
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    if (source.width <= 0 || source.height <= 0) return;
    // The source premultiplied by its alpha, with a clear pixel around it, so sampling
    // next to its border needs no checks: 8-bit channels a, r, g, b.
    const int sw = source.width + 2, sh = source.height + 2;
    std::vector<std::uint32_t> pre(static_cast<std::size_t>(sw) * sh, 0);
    for (int j = 0; j < source.height; ++j)
        for (int i = 0; i < source.width; ++i) {
            std::uint32_t p = source.pixels[static_cast<std::size_t>(j) * source.width + i];
            std::uint32_t a = p >> 24;
            auto times = [a](std::uint32_t v) { return (v * a + 127) / 255; };
            pre[static_cast<std::size_t>(j + 1) * sw + i + 1] =
                a << 24 | times((p >> 16) & 0xFF) << 16 | times((p >> 8) & 0xFF) << 8 |
                times(p & 0xFF);
        }
    const float ox = static_cast<float>(out.width) / 2, oy = static_cast<float>(out.height) / 2;
    const float my = mirrored ? -1.0f : 1.0f;
    // Rows run down, so a counter-clockwise turn on screen is clockwise here; undo it to
    // find where each pixel comes from: (u, v) in the bordered source, pixel centres at
    // whole numbers.
    const float du = c, dv = s * my;  // along a row of the output
    for (int j = 0; j < out.height; ++j) {
        const float qy = static_cast<float>(j) + 0.5f - oy;
        const float qx0 = 0.5f - ox;
        float u = c * qx0 - s * qy + w / 2 + 0.5f;
        float v = (s * qx0 + c * qy) * my + h / 2 + 0.5f;
        std::uint32_t* row = out.pixels.data() + static_cast<std::size_t>(j) * out.width;
        for (int i = 0; i < out.width; ++i, u += du, v += dv) {
            if (u < 0 || v < 0 || u >= static_cast<float>(sw - 1) ||
                v >= static_cast<float>(sh - 1))
                continue;
            const int iu = static_cast<int>(u), iv = static_cast<int>(v);
            const std::uint32_t tu = static_cast<std::uint32_t>((u - static_cast<float>(iu)) * 256);
            const std::uint32_t tv = static_cast<std::uint32_t>((v - static_cast<float>(iv)) * 256);
            const std::uint32_t* p = pre.data() + static_cast<std::size_t>(iv) * sw + iu;
            const std::uint32_t a = p[0], b = p[1], d = p[sw], e = p[sw + 1];
            if ((a | b | d | e) == 0) continue;
            // Bilinear weights out of 65536.
            const std::uint32_t wa = (256 - tu) * (256 - tv), wb = tu * (256 - tv);
            const std::uint32_t wd = (256 - tu) * tv, we = tu * tv;
            auto mix = [&](int shift) {
                return (((a >> shift) & 0xFF) * wa + ((b >> shift) & 0xFF) * wb +
                        ((d >> shift) & 0xFF) * wd + ((e >> shift) & 0xFF) * we + 32768) >>
                       16;
            };
            const std::uint32_t alpha = mix(24);
            if (alpha == 0) continue;
            auto straight = [alpha](std::uint32_t premultiplied) {
                return std::min<std::uint32_t>(255, (premultiplied * 255 + alpha / 2) / alpha);
            };
            row[i] =
                alpha << 24 | straight(mix(16)) << 16 | straight(mix(8)) << 8 | straight(mix(0));
        }
    }
}

void rasterizeDot(int diameter, SpriteRaster& out) {
    diameter = std::clamp(diameter, 1, 512);
    out.width = out.height = out.contentWidth = out.contentHeight = diameter;
    out.wholeWidth = out.wholeHeight = diameter;
    out.padding = out.left = out.top = 0;
    out.pixels.assign(static_cast<std::size_t>(diameter) * diameter, 0);
    float r = static_cast<float>(diameter) / 2;
    for (int j = 0; j < diameter; ++j)
        for (int i = 0; i < diameter; ++i) {
            float dx = (static_cast<float>(i) + 0.5f - r) / r;
            float dy = (static_cast<float>(j) + 0.5f - r) / r;
            float t = std::clamp(1.0f - (dx * dx + dy * dy), 0.0f, 1.0f);
            // Full in the middle, fading over the outer half of the radius.
            float a = std::min(1.0f, t * t * 2.5f);
            out.pixels[static_cast<std::size_t>(j) * diameter + i] = channel(a) << 24 | 0xFFFFFFu;
        }
}

}  // namespace rl
