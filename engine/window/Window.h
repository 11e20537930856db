#pragma once
// The game's one desktop window and its SDL renderer: hardware accelerated with vsync
// when the machine has it, SDL's software renderer otherwise. Nothing about the window
// is saved; it opens at the size it is given every time.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/SpriteRaster.h"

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
    // Shrinks the window, keeping its shape, until it fits the display's usable area (the
    // screen less the desktop's panels) with its title bar and frame, and places it there;
    // width x height is then the largest size.
    bool fitDisplay = false;
};

struct WindowSize {
    int width = 0;   // points
    int height = 0;  // points
    friend bool operator==(WindowSize, WindowSize) = default;
};

// The largest size of the shape of `largest` (in whole steps of its smallest whole-number
// ratio, so 540 x 960 keeps exactly 9:16) that is no bigger than `largest` and fits in
// `available`; one step when even that does not fit.
WindowSize fitWindow(WindowSize largest, WindowSize available);

// The game takes no typed text, so the X input method needs no compose table: Xlib would
// read the locale's (thousands of lines, a third of the window's start) while the video
// starts. While one lives, an empty table stands in; the player's own setting is put back
// when it ends, for anything started later (a browser opened on a link). Changing the
// environment is safe only while no other thread reads it, and loading a library runs code
// that may: make one before the threads that load libraries start, end it after they finish.
class NoComposeTable {
  public:
    NoComposeTable();
    ~NoComposeTable();
    NoComposeTable(const NoComposeTable&) = delete;
    NoComposeTable& operator=(const NoComposeTable&) = delete;

  private:
    static constexpr const char* kVariable = "XCOMPOSEFILE";
    std::optional<std::string> before_;
};

class Window {
  public:
    // Starts SDL's video and game controller support ahead of open(), on a worker, so that
    // its round trips to the display server (a third of a launch) pass while the calling
    // thread builds the scene. Nothing else may call SDL until it has returned; open()
    // then takes the started video over. When it fails, open() tries again and says why.
    static void startVideo();
    // Starts SDL's video (unless startVideo() did), opens the window and makes its
    // renderer; nullptr when that fails (no display, a bad size), with the reason in
    // `error`.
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

    // How the window was fitted to the display ("432 x 768 points, fitted to..."); empty
    // when it opened at the size it was given.
    const std::string& placement() const { return placement_; }

    // The picture the desktop shows for the window (title bar, task switcher).
    void setIcon(const SpriteRaster& picture);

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
    std::string placement_;
};

}  // namespace rl
