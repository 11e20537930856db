#pragma once
// The one drawing path of the game, on an SDL_Renderer: hardware accelerated in the
// window, SDL's software renderer offscreen (screenshots), so both pictures are the same.
// A frame is the main camera's background, the world items in the render system's
// order, then the UI of every active canvas over them.
//
// - Sprites: each recipe is rasterised once per pixel scale into a texture (anti-aliased
//   edges, gradients, outlines) and drawn as a quad with SDL_RenderGeometry, turned,
//   scaled, flipped and tinted. Upright quads land on whole pixels, so the software
//   renderer copies them 1:1. Plain upright boxes (the sky) are filled directly.
// - Sprite shapes (the floor): only the points in view; the fill sprite tiled in columns
//   from the line down to the bottom of the picture, its texture hanging from the line,
//   then the edge sprite as a band `edgeHeight` thick along the line.
// - Particles: soft round dots in their colour, fading out over their lives.
// - Text: SDL2_ttf at the size it takes on screen (see TextCache).
// - UI images: the sprite rasterised at the rect's size and stretched to it, or the
//   colour as a plain rect; buttons look pressed or disabled (see UIDrawList).
//
// Nothing allocates per frame in steady state: vertex lists are kept, textures cached.
#include <memory>
#include <span>

#include "engine/render/Renderer.h"

struct SDL_Renderer;

namespace rl {

class TextCache;
class TextureCache;

class SdlRenderer final : public Renderer {
  public:
    // Draws on `target`, which it does not own and which must outlive it. The picture
    // fills the target's output size (SDL_GetRendererOutputSize) every frame, so a
    // resized window needs nothing more than the new screen size given to the render
    // and UI systems.
    explicit SdlRenderer(SDL_Renderer* target);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const View& view) override;
    void draw(std::span<const DrawItem> items) override;
    bool drawsPictures() const override { return true; }
    void drawUI(std::span<const UIDrawItem> items) override;
    // The first frame and the first at a new output size make their pictures together:
    // the sprites' on workers beside this thread while it draws the texts.
    bool gatherPictures() override;
    void makePictures() override;
    // Hands the frame to SDL (SDL_RenderPresent; with vsync it waits there).
    void present() override;

    SDL_Renderer* target() const;
    const TextureCache& textures() const;
    const TextCache& texts() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rl
