#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ColorMath.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShape.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIDraw.h"

namespace rl {

namespace {

constexpr int kPadding = 2;  // soft-edge pixels around a sprite picture
// SDL's software triangles sum texture coordinates times twice the triangle's area in
// 32 bits; a big triangle over a wide texture overflows. Quads whose (area x texture
// side) passes this are cut into smaller ones.
constexpr double kTriangleBudget = 5.0e7;

SDL_Color sdlColor(Color c) {
    return {colors::byte(c.r), colors::byte(c.g), colors::byte(c.b), colors::byte(c.a)};
}
bool isUpright(float degrees) {
    return std::fabs(std::remainder(degrees, 360.0f)) < 0.01f;
}
// A box without outline needs no picture: it is filled straight onto the target.
// The upright box around a quad: its smallest and largest x and y.
struct UprightBox {
    float x0, y0, x1, y1;
};
UprightBox uprightBounds(const Vec2 (&q)[4]) {
    UprightBox b{q[0].x, q[0].y, q[0].x, q[0].y};
    for (Vec2 v : q) {
        b.x0 = std::min(b.x0, v.x);
        b.x1 = std::max(b.x1, v.x);
        b.y0 = std::min(b.y0, v.y);
        b.y1 = std::max(b.y1, v.y);
    }
    return b;
}

bool isPlainBox(const Sprite& s) {
    return s.shape() == SpriteShapeKind::Box && !s.def().outline && s.def().layers.empty();
}
float perpDot(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
Vec2 unitVector(Vec2 v) {
    float l = v.length();
    return l > 0 ? v * (1 / l) : Vec2{0, -1};
}

}  // namespace

struct SdlRenderer::Impl {
    SDL_Renderer* target;
    TextureCache textures;
    TextCache texts;

    float width = 1, height = 1;  // output pixels
    float left = 0, top = 0;      // world point at the picture's top-left corner
    float ppuX = 1, ppuY = 1;     // output pixels per world unit
    View view;

    // Kept between frames, so a steady frame allocates nothing.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Vec2> run;     // pixel points of the visible part of a line
    std::vector<float> along;  // their place along x, world-anchored pixels
    std::vector<Vec2> miters;  // half the band across the line at each point
    std::vector<float> crossings;
    bool cleared = true;  // the background of this frame is down
    // The draws only name the pictures they need (see gatherPictures), drawing nothing.
    bool gathering = false;
    int gatheredWidth = 0, gatheredHeight = 0;  // the output size last gathered at
    bool warnedTurnedFill = false;

    explicit Impl(SDL_Renderer* r) : target(r), textures(r), texts(r) {}

    Vec2 toPixel(Vec2 w) const { return {(w.x - left) * ppuX, (top - w.y) * ppuY}; }

    // ---- primitives ---------------------------------------------------------------------

    void pushQuad(const Vec2 (&p)[4], const Vec2 (&uv)[4], SDL_Color c, int textureSide) {
        // A big turned quad is cut into a grid (see kTriangleBudget).
        double area = std::fabs(perpDot(p[1] - p[0], p[3] - p[0])) / 2;
        int cuts = 1;
        if (area * textureSide > kTriangleBudget)
            cuts = std::min(
                16, static_cast<int>(std::ceil(std::sqrt(area * textureSide / kTriangleBudget))));
        auto at = [&](const Vec2(&q)[4], float s, float t) {
            Vec2 topEdge = q[0] + (q[1] - q[0]) * s;
            Vec2 bottomEdge = q[3] + (q[2] - q[3]) * s;
            return topEdge + (bottomEdge - topEdge) * t;
        };
        for (int j = 0; j < cuts; ++j)
            for (int i = 0; i < cuts; ++i) {
                float s0 = static_cast<float>(i) / cuts, s1 = static_cast<float>(i + 1) / cuts;
                float t0 = static_cast<float>(j) / cuts, t1 = static_cast<float>(j + 1) / cuts;
                const float ss[4] = {s0, s1, s1, s0};
                const float ts[4] = {t0, t0, t1, t1};
                int base = static_cast<int>(vertices.size());
                for (int k = 0; k < 4; ++k) {
                    Vec2 pos = at(p, ss[k], ts[k]);
                    Vec2 tex = at(uv, ss[k], ts[k]);
                    vertices.push_back({{pos.x, pos.y}, c, {tex.x, tex.y}});
                }
                // Two triangles sharing the top-left to bottom-right diagonal: the layout
                // SDL's software renderer turns into one copy when the quad is upright.
                for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
            }
    }

    void flush(SDL_Texture* texture) {
        if (!vertices.empty() && !gathering)
            SDL_RenderGeometry(target, texture, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
        vertices.clear();
        indices.clear();
    }

    // An upright quad on whole pixels, the size of the texture when it nearly is, so the
    // software renderer copies it 1:1. Flips stay in the texture coordinates.
    static void snap(Vec2 (&p)[4], Vec2 (&uv)[4], int texWidth, int texHeight) {
        bool flipX = p[1].x < p[0].x, flipY = p[3].y < p[0].y;
        float x0 = std::min(p[0].x, p[1].x), x1 = std::max(p[0].x, p[1].x);
        float y0 = std::min(p[0].y, p[3].y), y1 = std::max(p[0].y, p[3].y);
        float w = std::round(x1 - x0), h = std::round(y1 - y0);
        if (std::fabs(w - static_cast<float>(texWidth)) <= 1) w = static_cast<float>(texWidth);
        if (std::fabs(h - static_cast<float>(texHeight)) <= 1) h = static_cast<float>(texHeight);
        x0 = std::round((x0 + x1 - w) / 2);
        y0 = std::round((y0 + y1 - h) / 2);
        p[0] = {x0, y0};
        p[1] = {x0 + w, y0};
        p[2] = {x0 + w, y0 + h};
        p[3] = {x0, y0 + h};
        float u0 = flipX ? 1.0f : 0.0f, v0 = flipY ? 1.0f : 0.0f;
        uv[0] = {u0, v0};
        uv[1] = {1 - u0, v0};
        uv[2] = {1 - u0, 1 - v0};
        uv[3] = {u0, 1 - v0};
    }

    // A sprite picture over a quad (corners top-left, top-right, bottom-right,
    // bottom-left in pixels, the picture's soft border included), block by block: empty
    // blocks were never kept, opaque ones are copied without blending.
    void drawTexture(const CachedTexture& tex, Vec2 (&p)[4], bool straight, Color tint) {
        Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        if (straight) snap(p, uv, tex.width, tex.height);
        const SDL_Color c = sdlColor(tint);
        const float du = uv[1].x - uv[0].x, dv = uv[3].y - uv[0].y;
        // Where a point of the picture (fractions of its size) lands.
        auto at = [&](float s, float t) {
            float a = (s - uv[0].x) / du, b = (t - uv[0].y) / dv;
            Vec2 top = p[0] + (p[1] - p[0]) * a, bottom = p[3] + (p[2] - p[3]) * a;
            Vec2 q = top + (bottom - top) * b;
            return straight ? Vec2{std::round(q.x), std::round(q.y)} : q;
        };
        const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
        const Vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const TextureBlock& b : tex.blocks) {
            float s0 = static_cast<float>(b.x) / w, s1 = static_cast<float>(b.x + b.width) / w;
            float t0 = static_cast<float>(b.y) / h, t1 = static_cast<float>(b.y + b.height) / h;
            const Vec2 q[4] = {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)};
            SDL_SetTextureBlendMode(
                b.texture, b.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            pushQuad(q, local, c, std::max(b.width, b.height));
            flush(b.texture);
        }
    }

    void fillRect(float x0, float y0, float x1, float y1, Color c) {
        if (gathering || c.a <= 0 || x1 <= x0 || y1 <= y0) return;
        SDL_Color s = sdlColor(c);
        SDL_SetRenderDrawBlendMode(target, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(target, s.r, s.g, s.b, s.a);
        SDL_FRect rect{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRectF(target, &rect);
    }

    // A plain upright box between two corner pixels (`from` is the corner of the
    // sprite's bottom-left, so gradients run the right way under flips), in bands of
    // one colour step: as smooth as 8 bits allow, at the speed of rect fills.
    void fillBox(Vec2 from, Vec2 to, const Sprite& s, Color tint, bool greyed) {
        const SpriteDef& def = s.def();
        float x0 = std::round(std::min(from.x, to.x)), x1 = std::round(std::max(from.x, to.x));
        float y0 = std::round(std::min(from.y, to.y)), y1 = std::round(std::max(from.y, to.y));
        x0 = std::max(x0, 0.0f);
        y0 = std::max(y0, 0.0f);
        x1 = std::min(x1, width);
        y1 = std::min(y1, height);
        if (x1 <= x0 || y1 <= y0) return;
        auto shade = [&](Color c) {
            return greyed ? colors::grey(colors::times(c, tint)) : colors::times(c, tint);
        };
        if (!def.gradient) return fillRect(x0, y0, x1, y1, shade(def.fill));
        const SpriteGradient& g = *def.gradient;
        // Pixel positions of the gradient's start and end along its axis (unclipped).
        float start = g.vertical ? from.y : from.x, end = g.vertical ? to.y : to.x;
        float lo = g.vertical ? y0 : x0, hi = g.vertical ? y1 : x1;
        Color a = shade(g.from), b = shade(g.to);
        float steps = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b),
                                std::fabs(a.a - b.a)}) *
                      255;
        float span = std::fabs(end - start);
        int bands = std::clamp(static_cast<int>(std::ceil(steps)) + 1, 1,
                               std::max(1, static_cast<int>(span)));
        float step = span / static_cast<float>(bands);
        for (int k = 0; k < bands; ++k) {
            float p0 = std::round(std::min(start, end) + step * static_cast<float>(k));
            float p1 = k + 1 == bands ? std::max(start, end)
                                      : std::round(std::min(start, end) + step * (k + 1));
            float c0 = std::max(p0, lo), c1 = std::min(p1, hi);
            if (c1 <= c0) continue;
            float mid = ((p0 + p1) / 2 - start) / (end - start);
            Color c = colors::lerp(a, b, std::clamp(mid, 0.0f, 1.0f));
            if (g.vertical)
                fillRect(x0, c0, x1, c1, c);
            else
                fillRect(c0, y0, c1, y1, c);
        }
    }

    // The camera's background. When the first item is an opaque upright plain box (a
    // sky), only what it leaves uncovered is cleared: a whole-picture fill less.
    void clear(const DrawItem* first) {
        if (cleared) return;
        cleared = true;
        Color bg = view.background;
        bg.a = 1;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the box, when it hides the background
        if (first && first->sprite && first->sprite->sprite()) {
            const SpriteRenderer& r = *first->sprite;
            const Sprite& s = *r.sprite();
            const SpriteDef& d = s.def();
            bool opaque =
                r.color().a >= 1 &&
                (d.gradient ? d.gradient->from.a >= 1 && d.gradient->to.a >= 1 : d.fill.a >= 1);
            if (isPlainBox(s) && opaque && isUpright(r.transform().rotation())) {
                Bounds b = s.bounds();
                Vec2 a = toPixel(r.toWorld(b.min())), c = toPixel(r.toWorld(b.max()));
                x0 = std::clamp(std::round(std::min(a.x, c.x)), 0.0f, width);
                x1 = std::clamp(std::round(std::max(a.x, c.x)), 0.0f, width);
                y0 = std::clamp(std::round(std::min(a.y, c.y)), 0.0f, height);
                y1 = std::clamp(std::round(std::max(a.y, c.y)), 0.0f, height);
            }
        }
        if (x1 <= x0 || y1 <= y0) return fillRect(0, 0, width, height, bg);
        fillRect(0, 0, width, y0, bg);
        fillRect(0, y1, width, height, bg);
        fillRect(0, y0, x0, y1, bg);
        fillRect(x1, y0, width, y1, bg);
    }

    // ---- world items --------------------------------------------------------------------

    void drawSprite(const SpriteRenderer& r) {
        const Sprite& s = *r.sprite();
        Color tint = r.color();
        if (tint.a <= 0) return;
        const Transform& t = r.transform();
        // A round flat-coloured sprite (a tyre, a coin) looks the same turned: it is drawn
        // upright, which the software renderer copies instead of texturing triangles.
        const bool roundFlat =
            s.shape() == SpriteShapeKind::Circle && !s.def().gradient && s.size().x == s.size().y;
        const bool straight = roundFlat || isUpright(t.rotation());
        Bounds b = s.bounds();
        Vec2 lo = b.min(), hi = b.max();
        if (isPlainBox(s) && straight)
            return fillBox(toPixel(r.toWorld(lo)), toPixel(r.toWorld(hi)), s, tint, false);
        Vec3 scale = t.lossyScale();
        Vec2 ppu{ppuX * std::fabs(scale.x), ppuY * std::fabs(scale.y)};
        if (ppu.x * b.size().x < 0.5f || ppu.y * b.size().y < 0.5f) return;  // under a pixel
        if (!straight) return drawTurned(r, s, b, ppu, tint);
        const CachedTexture* cached = textures.sprite(s, ppu, kPadding);
        if (!cached) return;
        const CachedTexture& tex = *cached;
        Vec2 pad{
            static_cast<float>(tex.padding) * b.size().x / static_cast<float>(tex.contentWidth),
            static_cast<float>(tex.padding) * b.size().y / static_cast<float>(tex.contentHeight)};
        const Vec2 local[4] = {{lo.x - pad.x, hi.y + pad.y},
                               {hi.x + pad.x, hi.y + pad.y},
                               {hi.x + pad.x, lo.y - pad.y},
                               {lo.x - pad.x, lo.y - pad.y}};
        Vec2 p[4];
        if (roundFlat && !isUpright(t.rotation())) {
            // Upright about the sprite's centre.
            Vec2 c = toPixel(r.toWorld(b.center));
            Vec2 half{(b.extents.x + pad.x) * ppu.x, (b.extents.y + pad.y) * ppu.y};
            p[0] = c - half;
            p[1] = {c.x + half.x, c.y - half.y};
            p[2] = c + half;
            p[3] = {c.x - half.x, c.y + half.y};
        } else {
            for (int i = 0; i < 4; ++i) p[i] = toPixel(r.toWorld(local[i]));
        }
        drawTexture(tex, p, straight, tint);
    }

    // A turned sprite, as its picture turned on the CPU and copied upright around where
    // the centre of its bounds lands.
    void drawTurned(const SpriteRenderer& r, const Sprite& s, const Bounds& b, Vec2 ppu,
                    Color tint) {
        const Vec2 c = toPixel(r.toWorld(b.center));
        const Vec2 ax = toPixel(r.toWorld(b.center + Vec2{1, 0})) - c;
        const Vec2 ay = toPixel(r.toWorld(b.center + Vec2{0, 1})) - c;
        // Pixel rows run down: an upright sprite's y axis points up the picture, and a
        // mirrored one's down.
        const float angle = std::atan2(-ax.y, ax.x);
        const bool mirrored = perpDot(ax, ay) > 0;
        const CachedTexture* cached = textures.turnedSprite(s, ppu, angle, mirrored, kPadding);
        if (!cached) return;
        const CachedTexture& tex = *cached;
        const Vec2 half{static_cast<float>(tex.width) / 2, static_cast<float>(tex.height) / 2};
        Vec2 p[4] = {
            c - half, {c.x + half.x, c.y - half.y}, c + half, {c.x - half.x, c.y + half.y}};
        drawTexture(tex, p, true, tint);
    }

    void drawShape(const SpriteShape& shape) {
        const std::vector<Vec2>& line = shape.sampledOutline();
        if (line.size() < 2) return;
        Color tint = shape.color();
        if (tint.a <= 0) return;
        const Transform& t = shape.transform();
        const Vec2 o = t.transformPoint({0, 0, 0}).xy();
        const Vec2 ax = t.transformPoint({1, 0, 0}).xy() - o;
        const Vec2 ay = t.transformPoint({0, 1, 0}).xy() - o;
        auto world = [&](Vec2 p) { return o + ax * p.x + ay * p.y; };
        // Segments across the view's width (with room for the band) draw; the fill below
        // a line above the view still shows, so height does not count.
        float margin = shape.edgeHeight() + 4 / ppuX;
        float vx0 = left - margin, vx1 = left + width / ppuX + margin;
        const std::size_t n = line.size();
        std::size_t i = 0;
        Vec2 prev = world(line[0]);
        while (i + 1 < n) {
            // The next run of consecutive segments in view.
            Vec2 next = world(line[i + 1]);
            if (std::max(prev.x, next.x) < vx0 || std::min(prev.x, next.x) > vx1) {
                prev = next;
                ++i;
                continue;
            }
            run.clear();
            along.clear();
            run.push_back(toPixel(prev));
            along.push_back(prev.x * ppuX);
            while (i + 1 < n) {
                next = world(line[i + 1]);
                if (std::max(prev.x, next.x) < vx0 || std::min(prev.x, next.x) > vx1) break;
                run.push_back(toPixel(next));
                along.push_back(next.x * ppuX);
                prev = next;
                ++i;
            }
            bool straight = std::fabs(ax.y) < 1e-6f && std::fabs(ay.x) < 1e-6f;
            if (shape.fill()) {
                if (straight)
                    drawFill(shape, *shape.fill(), tint, toPixel(o).x,
                             {ppuX * std::fabs(ax.x), ppuY * std::fabs(ay.y)});
                else if (!warnedTurnedFill) {
                    log::error("SpriteShape: a turned shape is drawn without its fill");
                    warnedTurnedFill = true;
                }
            }
            if (shape.edge() && shape.edgeHeight() > 0) drawEdge(shape, *shape.edge(), tint);
        }
    }

    // The fill below the line of `run` (or inside it for a closed shape), in columns of
    // the tile texture: across, tiles are anchored to the shape; down, each column's
    // texture hangs from the line, so a gradient fill darkens with depth everywhere.
    void drawFill(const SpriteShape& shape, const Sprite& fill, Color tint, float originX,
                  Vec2 tilePpu) {
        const CachedTexture* cached = textures.sprite(fill, tilePpu, 0, false, true);
        if (!cached) return;
        const TextureBlock& tex = cached->blocks.front();
        SDL_Color c = sdlColor(tint);
        SDL_SetTextureColorMod(tex.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex.texture, c.a);
        SDL_SetTextureBlendMode(
            tex.texture, tex.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // The edge band hides a few pixels of the fill's top, so columns can be wider
        // there without showing steps.
        float band = shape.edge() ? shape.edgeHeight() * ppuY / 2 : 0;
        int columnWidth = std::clamp(static_cast<int>(band / 2), 1, 16);
        float minX = run.front().x, maxX = run.front().x;
        for (Vec2 p : run) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
        int from = std::max(0, static_cast<int>(std::floor(minX)));
        int to = std::min(static_cast<int>(width), static_cast<int>(std::ceil(maxX)));
        const bool closed = shape.closed();
        for (int x = from; x < to; x += columnWidth) {
            int x1 = std::min(x + columnWidth, to);
            float xc = (static_cast<float>(x) + static_cast<float>(x1)) / 2;
            crossings.clear();
            for (std::size_t k = 0; k + 1 < run.size(); ++k) {
                Vec2 a = run[k], b = run[k + 1];
                if ((a.x <= xc) == (b.x <= xc)) continue;
                crossings.push_back(a.y + (xc - a.x) / (b.x - a.x) * (b.y - a.y));
            }
            if (crossings.empty()) continue;
            std::sort(crossings.begin(), crossings.end());
            if (!closed) {
                fillColumn(tex, originX, x, x1, crossings.front(), height);
                continue;
            }
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
                fillColumn(tex, originX, x, x1, crossings[k], crossings[k + 1]);
        }
        SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex.texture, 255);
    }

    void fillColumn(const TextureBlock& tex, float originX, int x0, int x1, float yTop,
                    float yBottom) {
        int y = static_cast<int>(std::lround(std::max(yTop, -1.0e6f)));
        int bottom = static_cast<int>(std::min(yBottom, height));
        const int tw = tex.width, th = tex.height;
        // Down the column: skip whole tiles above the picture.
        int v = 0;
        if (y < 0) {
            v = (-y) % th;
            y = 0;
        }
        for (int x = x0; x < x1;) {
            int u = static_cast<int>(std::floor(static_cast<float>(x) - originX)) % tw;
            if (u < 0) u += tw;
            int w = std::min(x1 - x, tw - u);
            for (int yy = y, vv = v; yy < bottom;) {
                int h = std::min(bottom - yy, th - vv);
                SDL_Rect src{u, vv, w, h};
                SDL_Rect dst{x, yy, w, h};
                SDL_RenderCopy(target, tex.texture, &src, &dst);
                yy += h;
                vv = 0;
            }
            x += w;
        }
    }

    // The edge sprite as a band along the line: tiles end to end, anchored to the
    // world, each cut where the line bends; the joins are mitred.
    void drawEdge(const SpriteShape& shape, const Sprite& edge, Color tint) {
        float bandPx = shape.edgeHeight() * ppuY;
        Vec2 size = edge.bounds().size();
        float ppu = bandPx / std::max(size.y, 1e-6f);
        const CachedTexture* cached = textures.sprite(edge, {ppu, ppu}, kPadding, false, true);
        if (!cached) return;
        const CachedTexture& tex = *cached;
        const float length = static_cast<float>(tex.contentWidth);  // one tile along the line
        // Half a texel inside the content, so neither sampling nor filtering reaches the
        // transparent border where two tiles meet.
        const float uMin = (static_cast<float>(tex.padding) + 0.5f) / static_cast<float>(tex.width);
        const float uMax = 1 - uMin;
        // Half the thickness, soft border included.
        const float half =
            bandPx / 2 * static_cast<float>(tex.height) / static_cast<float>(tex.contentHeight);
        const std::size_t m = run.size();
        miters.clear();
        float side = run.back().x >= run.front().x ? 1.0f : -1.0f;  // keep the art upright
        for (std::size_t k = 0; k < m; ++k) {
            Vec2 dIn = k > 0 ? unitVector(run[k] - run[k - 1]) : unitVector(run[1] - run[0]);
            Vec2 dOut = k + 1 < m ? unitVector(run[k + 1] - run[k]) : dIn;
            Vec2 nIn{dIn.y, -dIn.x}, nOut{dOut.y, -dOut.x};
            Vec2 mid = unitVector(nIn + nOut);
            float cosHalf = std::max(0.5f, mid.x * nOut.x + mid.y * nOut.y);
            miters.push_back(mid * (side * half / cosHalf));
        }
        SDL_Color c = sdlColor(tint);
        for (std::size_t k = 0; k + 1 < m; ++k) {
            float sA = along[k], sB = along[k + 1];
            if (sA == sB) continue;
            // Cut the segment where a tile ends.
            float tFrom = 0;
            while (tFrom < 1) {
                float s = sA + (sB - sA) * tFrom;
                float tile = std::floor(s / length + (sB > sA ? 1e-4f : -1e-4f));
                float boundary = (sB > sA ? tile + 1 : tile) * length;
                float tTo = std::min(1.0f, (boundary - sA) / (sB - sA));
                if (tTo <= tFrom) tTo = 1;
                auto pos = [&](float tt) { return run[k] + (run[k + 1] - run[k]) * tt; };
                auto off = [&](float tt) { return miters[k] + (miters[k + 1] - miters[k]) * tt; };
                auto u = [&](float tt) {
                    float place = (sA + (sB - sA) * tt) / length - tile;
                    return uMin + std::clamp(place, 0.0f, 1.0f) * (uMax - uMin);
                };
                Vec2 p0 = pos(tFrom), p1 = pos(tTo), o0 = off(tFrom), o1 = off(tTo);
                // On whole pixels, so neighbouring pieces meet without a gap (a level
                // piece is copied as a rect, which rounds on its own).
                auto whole = [](Vec2 v) { return Vec2{std::round(v.x), std::round(v.y)}; };
                const Vec2 p[4] = {whole(p0 + o0), whole(p1 + o1), whole(p1 - o1), whole(p0 - o0)};
                const Vec2 uv[4] = {{u(tFrom), 0}, {u(tTo), 0}, {u(tTo), 1}, {u(tFrom), 1}};
                pushQuad(p, uv, c, std::max(tex.width, tex.height));
                tFrom = tTo;
            }
        }
        flush(tex.blocks.front().texture);
    }

    void drawParticles(const ParticleSystem& system) {
        Color start = system.startColor();
        if (start.a <= 0) return;
        int diameter = std::max(2, static_cast<int>(std::lround(system.startSize() * ppuY)));
        const CachedTexture* dot = textures.dot(diameter);
        if (!dot) return;
        SDL_Texture* texture = dot->blocks.front().texture;
        const float d = static_cast<float>(diameter);
        for (const Particle& particle : system.particles()) {
            float life = particle.lifetime > 0 ? particle.age / particle.lifetime : 1;
            Color c{start.r, start.g, start.b, start.a * std::clamp(1 - life, 0.0f, 1.0f)};
            if (c.a <= 0) continue;
            Vec2 at = toPixel(particle.position);
            float x0 = std::round(at.x - d / 2), y0 = std::round(at.y - d / 2);
            if (x0 > width || y0 > height || x0 + d < 0 || y0 + d < 0) continue;
            const Vec2 p[4] = {{x0, y0}, {x0 + d, y0}, {x0 + d, y0 + d}, {x0, y0 + d}};
            const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            pushQuad(p, uv, sdlColor(c), diameter);
        }
        flush(texture);
    }

    // A text picture with its top-left corner at a pixel.
    void drawPicture(const TextPicture& pic, float x, float y, float alpha) {
        if (!pic.texture || alpha <= 0) return;
        x = std::round(x);
        y = std::round(y);
        float w = static_cast<float>(pic.width), h = static_cast<float>(pic.height);
        const Vec2 p[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        pushQuad(p, uv, sdlColor({1, 1, 1, alpha}), std::max(pic.width, pic.height));
        flush(pic.texture);
    }

    void drawTextMesh(const TextMesh& text) {
        Color c = text.color();
        if (c.a <= 0) return;
        const Transform& t = text.transform();
        float pixels = text.fontSize() * ppuY * std::fabs(t.lossyScale().y);
        TextPicture pic =
            texts.get(text.text(), static_cast<int>(std::lround(pixels)), c, text.alignment());
        if (!pic.texture) return;
        Vec2 at = toPixel(t.position().xy());
        float w = static_cast<float>(pic.width);
        float x = text.alignment() == TextAlignment::Left    ? at.x
                  : text.alignment() == TextAlignment::Right ? at.x - w
                                                             : at.x - w / 2;
        drawPicture(pic, x, at.y - static_cast<float>(pic.height) / 2, c.a);
    }

    // ---- UI ------------------------------------------------------------------------------

    void drawImage(const UIDrawItem& item, const Vec2 (&q)[4]) {
        Color c = item.color;
        const bool straight =
            std::fabs(q[0].y - q[1].y) < 0.01f && std::fabs(q[0].x - q[3].x) < 0.01f;
        const Sprite* s = dynamic_cast<const Sprite*>(item.image->sprite);
        if (!s) {
            if (item.greyed) c = colors::grey(c);
            if (straight)
                return fillRect(std::round(q[0].x), std::round(q[0].y), std::round(q[2].x),
                                std::round(q[2].y), c);
            Vec2 p[4] = {q[0], q[1], q[2], q[3]};
            const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            pushQuad(p, uv, sdlColor(c), 1);
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
            return flush(nullptr);
        }
        if (!item.image->cover) return drawSpriteOver(*s, q, straight, c, item.greyed);
        // A covering picture: drawn over the rect grown to its proportions and cut off at
        // the rect (its upright bounds, which are the rect itself unless it is turned).
        const std::array<Vec2, 4> grown =
            coverQuad({q[0], q[1], q[2], q[3]}, s->bounds().size(), item.image->coverAlignment);
        const Vec2 p[4] = {grown[0], grown[1], grown[2], grown[3]};
        const auto [x0, y0, x1, y1] = uprightBounds(q);
        const SDL_Rect clip{static_cast<int>(std::round(x0)), static_cast<int>(std::round(y0)),
                            static_cast<int>(std::round(x1) - std::round(x0)),
                            static_cast<int>(std::round(y1) - std::round(y0))};
        if (clip.w <= 0 || clip.h <= 0) return;
        // Upright, only the part inside the rect is made: the cut-off rest of a picture
        // many times the screen's size is never drawn.
        PictureShare shown;
        const float across = p[1].x - p[0].x, down = p[3].y - p[0].y;
        if (straight && std::fabs(across) >= 0.5f && std::fabs(down) >= 0.5f) {
            const float l = (static_cast<float>(clip.x) - p[0].x) / across;
            const float r = (static_cast<float>(clip.x + clip.w) - p[0].x) / across;
            const float t = (static_cast<float>(clip.y) - p[0].y) / down;
            const float b = (static_cast<float>(clip.y + clip.h) - p[0].y) / down;
            shown = {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
        }
        SDL_RenderSetClipRect(target, &clip);
        drawSpriteOver(*s, p, straight, c, item.greyed, shown);
        SDL_RenderSetClipRect(target, nullptr);
    }

    // A sprite's picture over the quad q (corners top-left, top-right, bottom-right,
    // bottom-left in pixels; `straight` when it is upright), of which only the part
    // `shown` need be drawn.
    void drawSpriteOver(const Sprite& s, const Vec2 (&q)[4], bool straight, Color c, bool greyed,
                        PictureShare shown = {}) {
        if (isPlainBox(s) && straight) return fillBox(q[3], q[1], s, c, greyed);
        Vec2 across = q[1] - q[0], down = q[3] - q[0];
        float w = across.length(), h = down.length();
        Vec2 size = s.bounds().size();
        if (w < 0.5f || h < 0.5f) return;
        const CachedTexture* cached =
            textures.sprite(s, {w / size.x, h / size.y}, kPadding, greyed, false, shown);
        if (!cached) return;
        const CachedTexture& tex = *cached;
        // The soft border outside the rect, in the rect's own directions.
        Vec2 ex = across * (static_cast<float>(tex.padding) / static_cast<float>(tex.contentWidth));
        Vec2 ey = down * (static_cast<float>(tex.padding) / static_cast<float>(tex.contentHeight));
        Vec2 p[4] = {q[0] - ex - ey, q[1] + ex - ey, q[2] + ex + ey, q[3] - ex + ey};
        drawTexture(tex, p, straight, c);
    }

    void drawUIText(const UIDrawItem& item, const Vec2 (&q)[4], float scale) {
        const Text& text = *item.text;
        if (text.text.empty()) return;
        const auto [x0, y0, x1, y1] = uprightBounds(q);
        int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
        int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
        TextAlignment lines = column == 0   ? TextAlignment::Left
                              : column == 2 ? TextAlignment::Right
                                            : TextAlignment::Center;
        float pixels = static_cast<float>(text.fontSize) * item.pixelScale * scale;
        TextPicture pic = texts.get(text.text, static_cast<int>(std::lround(pixels)), item.color,
                                    lines, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
        if (!pic.texture) return;
        float w = static_cast<float>(pic.width), h = static_cast<float>(pic.height);
        float x = column == 0 ? x0 : column == 2 ? x1 - w : (x0 + x1 - w) / 2;
        float y = row == 0 ? y0 : row == 2 ? y1 - h : (y0 + y1 - h) / 2;
        drawPicture(pic, x, y, item.color.a);
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* target) : impl_(std::make_unique<Impl>(target)) {}

SdlRenderer::~SdlRenderer() = default;

SDL_Renderer* SdlRenderer::target() const {
    return impl_->target;
}
const TextureCache& SdlRenderer::textures() const {
    return impl_->textures;
}
const TextCache& SdlRenderer::texts() const {
    return impl_->texts;
}

void SdlRenderer::beginFrame(const View& view) {
    Impl& m = *impl_;
    m.textures.beginFrame();
    m.texts.beginFrame();
    int w = view.width, h = view.height;
    if (SDL_GetRendererOutputSize(m.target, &w, &h) != 0 || w <= 0 || h <= 0) {
        w = view.width;
        h = view.height;
    }
    m.view = view;
    m.width = static_cast<float>(w);
    m.height = static_cast<float>(h);
    m.left = view.center.x - view.halfExtents.x;
    m.top = view.center.y + view.halfExtents.y;
    m.ppuX = m.width / (2 * view.halfExtents.x);
    m.ppuY = m.height / (2 * view.halfExtents.y);
    m.cleared = false;  // the background goes down with the first items
}

void SdlRenderer::draw(std::span<const DrawItem> items) {
    Impl& m = *impl_;
    m.clear(items.empty() ? nullptr : &items.front());
    for (const DrawItem& item : items) {
        if (item.sprite) m.drawSprite(*item.sprite);
        if (item.shape) m.drawShape(*item.shape);
        if (item.particles) m.drawParticles(*item.particles);
        if (item.text) m.drawTextMesh(*item.text);
    }
}

void SdlRenderer::drawUI(std::span<const UIDrawItem> items) {
    Impl& m = *impl_;
    m.clear(nullptr);
    for (const UIDrawItem& item : items) {
        // UI pixels are the canvas's screen; the picture may be another size.
        float sx = item.screenSize.x > 0 ? m.width / item.screenSize.x : 1;
        float sy = item.screenSize.y > 0 ? m.height / item.screenSize.y : 1;
        Vec2 q[4];
        for (int i = 0; i < 4; ++i) {
            Vec2 c = item.corners[static_cast<std::size_t>(i)];
            q[i] = {c.x * sx, c.y * sy};
        }
        if (item.image)
            m.drawImage(item, q);
        else if (item.text)
            m.drawUIText(item, q, sy);
    }
}

bool SdlRenderer::gatherPictures() {
    Impl& m = *impl_;
    const int w = static_cast<int>(m.width), h = static_cast<int>(m.height);
    if (w == m.gatheredWidth && h == m.gatheredHeight) return false;
    m.gatheredWidth = w;
    m.gatheredHeight = h;
    m.gathering = true;
    m.textures.gather();
    m.texts.gather();
    return true;
}

void SdlRenderer::makePictures() {
    Impl& m = *impl_;
    if (!m.gathering) return;
    m.textures.makeGathered([&m] { m.texts.makeGathered(); });
    m.gathering = false;
    m.cleared = false;  // the background goes down with the frame's first items again
}

void SdlRenderer::present() {
    impl_->clear(nullptr);
    SDL_RenderPresent(impl_->target);
}

}  // namespace rl
