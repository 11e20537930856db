#pragma once
// Draws frames into a picture in memory with SDL's software renderer: no window and no
// display needed. It is the game's own SdlRenderer on a software target, so a screenshot
// shows exactly what the window shows. Used for the driver's screenshots.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace rl {

class Engine;
class SdlRenderer;

class OffscreenRenderer final : public Renderer {
  public:
    // A picture of `width` x `height` pixels; on failure ok() is false and the error is logged.
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ok() const { return impl_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    void beginFrame(const View& view) override;
    void draw(std::span<const DrawItem> items) override;
    bool drawsPictures() const override { return true; }
    void drawUI(std::span<const UIDrawItem> items) override;
    bool gatherPictures() override;
    void makePictures() override;
    void present() override;

    // The colour of a pixel of the last presented frame (row 0 at the top).
    Color pixel(int x, int y) const;
    // Writes the last presented frame as a PNG; false (logged) on failure.
    bool savePng(const std::string& path) const;
    // The renderer drawing into the picture (its caches, for checks); only when ok().
    const SdlRenderer& renderer() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_ = 0;
    int height_ = 0;
};

// Renders the engine's scene as its main camera sees it, UI included, into a PNG of the
// given size; false (logged) when there is no render system or main camera, or the file
// cannot be written.
bool saveScreenshot(Engine& engine, const std::string& path, int width, int height);

}  // namespace rl
