#include "engine/render/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShape.h"
#include "engine/render/TextMesh.h"

namespace rl {

namespace {
constexpr int kLargestSide = 16384;  // pixels

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
SDL_Color toSdl(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}
Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

struct OffscreenRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    View view;
    // Scratch lists, kept between frames.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_FPoint> points;
    std::vector<SDL_FRect> rects;

    ~Impl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    SDL_FPoint toPixel(Vec2 world) const {
        Vec2 lo = view.center - view.halfExtents;
        return {(world.x - lo.x) / (2 * view.halfExtents.x) * static_cast<float>(view.width),
                (view.center.y + view.halfExtents.y - world.y) / (2 * view.halfExtents.y) *
                    static_cast<float>(view.height)};
    }
    float pixelsPerUnit() const {
        return static_cast<float>(view.height) / (2 * view.halfExtents.y);
    }
    void setColor(Color c) {
        SDL_Color s = toSdl(c);
        SDL_SetRenderDrawColor(renderer, s.r, s.g, s.b, s.a);
    }

    void drawSprite(const SpriteRenderer& r) {
        const Sprite& sprite = *r.sprite();
        Color tint = r.color();
        if (tint.a <= 0) return;
        vertices.clear();
        indices.clear();
        for (Vec2 p : sprite.outline())
            vertices.push_back(
                {toPixel(r.toWorld(p)), toSdl(multiply(sprite.colorAt(p), tint)), {0, 0}});
        for (const auto& t : sprite.triangles()) indices.insert(indices.end(), t.begin(), t.end());
        SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        if (const auto& outline = sprite.def().outline) {
            points.clear();
            for (const SDL_Vertex& v : vertices) points.push_back(v.position);
            if (!points.empty()) points.push_back(points.front());
            setColor(multiply(*outline, tint));
            SDL_RenderDrawLinesF(renderer, points.data(), static_cast<int>(points.size()));
        }
    }

    void drawShape(const SpriteShape& shape) {
        const Sprite* look = shape.edge() ? shape.edge() : shape.fill();
        Color color = multiply(look ? look->fill() : Color{}, shape.color());
        if (color.a <= 0) return;
        const Transform& t = shape.transform();
        points.clear();
        for (Vec2 p : shape.sampledOutline())
            points.push_back(toPixel(t.transformPoint({p.x, p.y, 0}).xy()));
        setColor(color);
        // Three pixels thick, so the line reads at phone size.
        for (float dy : {-1.0f, 0.0f, 1.0f}) {
            for (SDL_FPoint& p : points) p.y += dy;
            SDL_RenderDrawLinesF(renderer, points.data(), static_cast<int>(points.size()));
            for (SDL_FPoint& p : points) p.y -= dy;
        }
    }

    void drawParticles(const ParticleSystem& system) {
        float side = std::max(1.0f, system.startSize() * pixelsPerUnit());
        rects.clear();
        for (const Particle& p : system.particles()) {
            SDL_FPoint c = toPixel(p.position);
            rects.push_back({c.x - side / 2, c.y - side / 2, side, side});
        }
        setColor(system.startColor());
        SDL_RenderFillRectsF(renderer, rects.data(), static_cast<int>(rects.size()));
    }

    void drawText(const TextMesh& text) {
        Bounds b = text.bounds();
        SDL_FPoint topLeft = toPixel({b.min().x, b.max().y});
        SDL_FPoint bottomRight = toPixel({b.max().x, b.min().y});
        SDL_FRect rect{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
        setColor(text.color());
        SDL_RenderDrawRectF(renderer, &rect);
    }
};

OffscreenRenderer::OffscreenRenderer(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
        log::error("offscreen renderer: picture size must be 1.." + std::to_string(kLargestSide) +
                   " pixels a side, got " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        log::error(std::string("offscreen renderer: ") + SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    impl_ = std::move(impl);
}

OffscreenRenderer::~OffscreenRenderer() = default;

void OffscreenRenderer::beginFrame(const View& view) {
    if (!impl_) return;
    impl_->view = view;
    impl_->view.width = width_;
    impl_->view.height = height_;
    impl_->setColor(view.background);
    SDL_RenderClear(impl_->renderer);
}

void OffscreenRenderer::draw(std::span<const DrawItem> items) {
    if (!impl_) return;
    for (const DrawItem& item : items) {
        if (item.sprite) impl_->drawSprite(*item.sprite);
        if (item.shape) impl_->drawShape(*item.shape);
        if (item.particles) impl_->drawParticles(*item.particles);
        if (item.text) impl_->drawText(*item.text);
    }
}

void OffscreenRenderer::present() {
    if (impl_) SDL_RenderFlush(impl_->renderer);
}

Color OffscreenRenderer::pixel(int x, int y) const {
    if (!impl_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    SDL_Surface* s = impl_->surface;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const auto* row =
        static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    const Uint8* p = row + static_cast<std::ptrdiff_t>(x) * 4;  // RGBA32: r, g, b, a in memory
    Color c{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return c;
}

bool OffscreenRenderer::savePng(const std::string& path) const {
    if (!impl_) {
        log::error("screenshot " + path + ": no picture to save");
        return false;
    }
    if (IMG_SavePNG(impl_->surface, path.c_str()) != 0) {
        log::error("screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

bool saveScreenshot(Engine& engine, const std::string& path, int width, int height) {
    auto* system = engine.service<RenderSystem>();
    if (!system) {
        log::error("screenshot " + path + ": no render system");
        return false;
    }
    if (!system->mainCamera()) {
        log::error("screenshot " + path + ": no main camera");
        return false;
    }
    OffscreenRenderer renderer(width, height);
    if (!renderer.ok()) return false;
    system->renderTo(renderer, width, height);
    return renderer.savePng(path);
}

}  // namespace rl
