#include "engine/window/Window.h"

#include <SDL.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace rl {

namespace {
constexpr int kLargestSide = 16384;  // points

// Whether the machine has a graphics device at all. Without one (a server, Xvfb) the
// only GL is Mesa's software rasteriser, which costs some 90 MB and a thread per core and
// draws no faster than SDL's own software renderer.
bool hasGraphicsDevice() {
#if defined(__linux__)
    std::error_code ignored;
    return std::filesystem::exists("/dev/dri", ignored) ||
           std::filesystem::exists("/dev/nvidia0", ignored);
#else
    return true;
#endif
}

// The renderer for the window: accelerated with vsync when there is a graphics device
// (or SDL_RENDER_DRIVER names one), SDL's software renderer otherwise or when that fails.
SDL_Renderer* makeRenderer(SDL_Window* window, bool vsync) {
    const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (chosen || hasGraphicsDevice())
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | sync))
            return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | sync);
}
}  // namespace

std::unique_ptr<Window> Window::open(const WindowDef& def, std::string& error) {
    if (def.width <= 0 || def.height <= 0 || def.width > kLargestSide ||
        def.height > kLargestSide) {
        error = "the window size must be 1.." + std::to_string(kLargestSide) + " a side, got " +
                std::to_string(def.width) + " x " + std::to_string(def.height);
        return nullptr;
    }
    // Touches come as finger events only, and mouse clicks never pose as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A game controller's events arrive whether or not the window has focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Without a graphics device the software renderer draws straight into the window's
    // shared-memory picture; SDL need not load GL to find out it has none.
    if (!hasGraphicsDevice())
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("cannot start the video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // With no display SDL falls back to drivers that draw nowhere; a window there would
    // be a game nobody sees. They are only for when they are asked for by name (tests).
    const std::string driver = w->videoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error =
            "there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are "
            "not usable)";
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  def.width, def.height, flags);
    if (!w->window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    w->renderer_ = makeRenderer(w->window_, def.vsync);
    if (!w->renderer_) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->renderer_, &info);
    w->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    w->rendererName_ = info.name ? info.name : "unknown";
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    return w;
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

Vec2 Window::pointSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

int Window::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Window::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

std::string Window::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "none";
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::toggleFullscreen() {
    if (SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        log::error(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
}

}  // namespace rl
