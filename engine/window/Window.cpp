#include "engine/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <utility>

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
// Whether SDL's video runs on a driver that draws nowhere (offscreen, dummy) without
// having been asked for it by name.
bool onNoDisplay() {
    const char* name = SDL_GetCurrentVideoDriver();
    const std::string driver = name ? name : "";
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return (driver == "offscreen" || driver == "dummy") && !(asked && driver == asked);
}

// SDL's video as started by Window::startVideo(), not yet taken over by a window.
std::mutex videoMutex;
bool videoStartedAhead = false;

bool initVideo(std::string& error) {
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
        return false;
    }
    return true;
}

// Places the open window in the usable area of its display, shrunk to fit it with its
// frame (known once the desktop has framed a shown window; none before). Returns how, for
// the log.
std::string fitToDisplay(SDL_Window* window, WindowSize largest) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return std::string("the display's usable area is not known: ") + SDL_GetError();
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    const WindowSize available{usable.w - left - right, usable.h - top - bottom};
    const WindowSize size = fitWindow(largest, available);
    SDL_SetWindowSize(window, size.width, size.height);
    SDL_SetWindowPosition(window, usable.x + left + std::max(0, available.width - size.width) / 2,
                          usable.y + top + std::max(0, available.height - size.height) / 2);
    return std::to_string(size.width) + " x " + std::to_string(size.height) +
           " points, fitted to the display's usable " + std::to_string(usable.w) + " x " +
           std::to_string(usable.h) + " with a frame " + std::to_string(top + bottom) +
           " points high";
}
}  // namespace

WindowSize fitWindow(WindowSize largest, WindowSize available) {
    const int ratio = std::gcd(std::max(1, largest.width), std::max(1, largest.height));
    const int stepW = std::max(1, largest.width) / ratio;
    const int stepH = std::max(1, largest.height) / ratio;
    const int steps = std::max(
        1, std::min({largest.width / stepW, available.width / stepW, available.height / stepH}));
    return {steps * stepW, steps * stepH};
}

NoComposeTable::NoComposeTable() {
    if (const char* set = std::getenv(kVariable)) before_ = set;
    ::setenv(kVariable, "/dev/null", 1);
}

NoComposeTable::~NoComposeTable() {
    if (before_)
        ::setenv(kVariable, before_->c_str(), 1);
    else
        ::unsetenv(kVariable);
}

void Window::startVideo() {
    std::lock_guard lock(videoMutex);
    std::string ignored;  // open() tries again and tells
    if (!videoStartedAhead) videoStartedAhead = initVideo(ignored);
    // What SDL keeps for this thread (its error text) goes now: the worker ends here.
    SDL_TLSCleanup();
}

std::unique_ptr<Window> Window::open(const WindowDef& def, std::string& error) {
    if (def.width <= 0 || def.height <= 0 || def.width > kLargestSide ||
        def.height > kLargestSide) {
        error = "the window size must be 1.." + std::to_string(kLargestSide) + " a side, got " +
                std::to_string(def.width) + " x " + std::to_string(def.height);
        return nullptr;
    }
    {
        // The window owns the started video from here: it ends with the window. A start
        // ahead that found no display is made again here once: on a worker it now and then
        // misses the X server that this thread then finds.
        std::lock_guard lock(videoMutex);
        bool started = std::exchange(videoStartedAhead, false);
        if (started && onNoDisplay()) {
            log::info(std::string("window: the video started ahead found no display (") +
                      SDL_GetCurrentVideoDriver() + "); starting it again");
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
            started = false;
        }
        if (!started && !initVideo(error)) return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // With no display SDL falls back to drivers that draw nowhere; a window there would
    // be a game nobody sees. They are only for when they are asked for by name (tests).
    if (onNoDisplay()) {
        error =
            "there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are "
            "not usable)";
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    WindowSize size{def.width, def.height};
    SDL_Rect usable{};
    if (def.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        size = fitWindow(size, {usable.w, usable.h});
    w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  size.width, size.height, flags);
    if (!w->window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    if (def.fitDisplay) w->placement_ = fitToDisplay(w->window_, {def.width, def.height});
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

void Window::setIcon(const SpriteRaster& picture) {
    if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height ||
        picture.pixels.empty())
        return;
    // SDL copies the pixels; the surface only borrows them meanwhile.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(picture.pixels.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log::error(std::string("window: cannot make the icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::toggleFullscreen() {
    if (SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        log::error(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
}

}  // namespace rl
