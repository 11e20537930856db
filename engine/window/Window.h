#pragma once
// The game's one desktop window and its SDL renderer: hardware accelerated with vsync
// when the machine has it, SDL's software renderer otherwise. Nothing about the window
// is saved; it opens at the size it is given every time.
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace rl {

struct WindowDef {
    std::string title = "Ridgeline";
    int width = 540;   // window points
    int height = 960;  // window points
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;  // opened off screen (tests); shown otherwise
};

class Window {
  public:
    // Starts SDL's video, opens the window and makes its renderer; nullptr when that
    // fails (no display, a bad size), with the reason in `error`.
    static std::unique_ptr<Window> open(const WindowDef& def, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

    // The window's size in points (what the desktop lays out) and the pixels it draws.
    Vec2 pointSize() const;
    int pixelWidth() const;
    int pixelHeight() const;

    bool accelerated() const { return accelerated_; }
    bool vsync() const { return vsync_; }
    const std::string& rendererName() const { return rendererName_; }
    // SDL's video driver: x11, wayland, offscreen...
    std::string videoDriver() const;

    // Desktop fullscreen (the desktop's own resolution, no mode switch) and back.
    void toggleFullscreen();
    bool fullscreen() const;

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool accelerated_ = false;
    bool vsync_ = false;
    std::string rendererName_;
};

}  // namespace rl
