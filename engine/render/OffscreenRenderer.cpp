/*
 * Draws frames into an SDL surface by passing each call on to an SdlRenderer that targets it, then
 * reads pixels back or writes a PNG. The constructor either sets up surface, target and renderer
 * together or leaves impl_ null. After a failure the drawing calls do nothing and the reading ones
 * report it in their result, except renderer(), which needs ok(). saveScreenshot() runs the whole
 * path once for an engine's main camera.
 */
#include "engine/render/OffscreenRenderer.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"

namespace rl {

namespace {
// At this limit the pixels take 16384 * 16384 * 4 bytes, 1 GiB, which still fits a 32-bit int.
constexpr int kLargestSide = 16384;  // pixels
}  // namespace

// Owns all three objects. The pointers are tested on destruction because a constructor that fails
// halfway also ends here.
struct OffscreenRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* target = nullptr;
    std::unique_ptr<SdlRenderer> renderer;

    ~Impl() {
        renderer.reset();  // its textures go before their renderer
        if (target) SDL_DestroyRenderer(target);
        if (surface) SDL_FreeSurface(surface);
    }
};

OffscreenRenderer::OffscreenRenderer(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
        log::error("offscreen renderer: picture size must be 1.." + std::to_string(kLargestSide) +
                   " pixels a side, got " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    auto impl = std::make_unique<Impl>();
    // ARGB8888 like the textures, so copies take SDL's fastest blitters.
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (impl->surface) impl->target = SDL_CreateSoftwareRenderer(impl->surface);
    // One test covers both failures, as the target stays null when there is no surface. The error
    // is read before impl is destroyed, while it still belongs to the failed call.
    if (!impl->target) {
        log::error(std::string("offscreen renderer: ") + SDL_GetError());
        return;
    }
    impl->renderer = std::make_unique<SdlRenderer>(impl->target);
    impl_ = std::move(impl);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
OffscreenRenderer::~OffscreenRenderer() = default;

void OffscreenRenderer::beginFrame(const View& view) {
    if (impl_) impl_->renderer->beginFrame(view);
}

void OffscreenRenderer::draw(std::span<const DrawItem> items) {
    if (impl_) impl_->renderer->draw(items);
}

void OffscreenRenderer::drawUI(std::span<const UIDrawItem> items) {
    if (impl_) impl_->renderer->drawUI(items);
}

bool OffscreenRenderer::gatherPictures() {
    return impl_ && impl_->renderer->gatherPictures();
}

void OffscreenRenderer::makePictures() {
    if (impl_) impl_->renderer->makePictures();
}

void OffscreenRenderer::present() {
    if (impl_) impl_->renderer->present();
}

const SdlRenderer& OffscreenRenderer::renderer() const {
    return *impl_->renderer;
}

Color OffscreenRenderer::pixel(int x, int y) const {
    if (!impl_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    SDL_Surface* s = impl_->surface;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    // Rows are pitch bytes apart, which may be more than width * 4. The Uint32 read relies on the
    // 32-bit format chosen in the constructor.
    const auto* row =
        static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool OffscreenRenderer::savePng(const std::string& path) const {
    if (!impl_) {
        log::error("screenshot " + path + ": no picture to save");
        return false;
    }
    std::string error;
    if (!writePng(impl_->surface, path, error)) {
        log::error("screenshot " + path + ": " + error);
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
    // The constructor has already logged the reason.
    if (!renderer.ok()) return false;
    system->renderTo(renderer, width, height);
    return renderer.savePng(path);
}

}  // namespace rl
