/*
 * Ties an SDL window into the engine's frame: SDL events are drained and routed to an input sink,
 * the scene is drawn and presented, and the pacer's wait gives the time each frame is measured by.
 * The constructor picks the sink by mode, and the router forwards to it from then on. In Show mode
 * onInput does the polling, while in Play mode the caller runs pollEvents before the frame. Size
 * and focus changes are passed on in Play mode only.
 */
#include "engine/window/WindowSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AppControl.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Window.h"

namespace rl {

void FrameStats::add(std::int64_t frame, double seconds) {
    total += seconds;
    if (seconds > worst) {
        worst = seconds;
        worstFrame = frame;
    }
    if (seconds > kSlowFrame) ++slowFrames;
    // Negative times are raised to 0 first, because converting a negative double to an unsigned
    // type is undefined. A 16.7 ms frame lands in bucket 16, and a 200 ms frame is held to the
    // last one, 127.
    const auto bucket = static_cast<std::size_t>(std::max(0.0, seconds * 1000));
    ++histogram[std::min(bucket, histogram.size() - 1)];
}

double FrameStats::percentileMs(double p) const {
    std::int64_t count = 0;
    for (std::int64_t n : histogram) count += n;
    if (count == 0) return 0;
    // Rounded up to a whole number of frames: p = 0.5 over 5 frames asks for 3 of them.
    const auto wanted = static_cast<std::int64_t>(std::ceil(std::clamp(p, 0.0, 1.0) * count));
    std::int64_t seen = 0;
    for (std::size_t k = 0; k < histogram.size(); ++k) {
        seen += histogram[k];
        // At least one frame is required, otherwise p = 0 would stop at bucket 0 even when it is
        // empty. Bucket 16 holds 16 to 17 ms and so reports 17.
        if (seen >= std::max<std::int64_t>(wanted, 1)) return static_cast<double>(k + 1);
    }
    return static_cast<double>(histogram.size());
}

// Play: the routed input goes to the UI; the shoulder buttons press the drive buttons
// through the UI's own pointer path, as a finger on them would.
class WindowSystem::UiSink final : public InputSink {
  public:
    UiSink(Engine& engine, UISystem& ui, const WindowSystemDef& def)
        : engine_(engine), ui_(ui), def_(def) {}
    void pointerDown(Vec2 p) override { ui_.pointerDown(p); }
    void pointerMove(Vec2 p) override { ui_.pointerMove(p); }
    void pointerUp(Vec2 p) override { ui_.pointerUp(p); }
    void keyDown(Key key) override { ui_.keyDown(key); }
    void keyUp(Key key) override { ui_.keyUp(key); }
    void wheel(float notches) override { ui_.wheel(notches); }
    bool pressDrive(DriveButton button) override {
        const std::string& path =
            button == DriveButton::Left ? def_.leftDrivePath : def_.rightDrivePath;
        // An empty path means no control is set for that side, and the press then reports false.
        GameObject* control = path.empty() ? nullptr : engine_.findObject(path);
        // Off screen (the home screen, the game-over panel) the button is not there.
        return control && ui_.press(*control).ok();
    }
    void releaseDrive() override { ui_.pointerUp(); }

  private:
    Engine& engine_;
    UISystem& ui_;
    // Bound to the WindowSystem's own copy, so the definition passed by the caller need not
    // outlive construction.
    const WindowSystemDef& def_;
};

// Show: the script owns the input.
class WindowSystem::IgnoreSink final : public InputSink {
  public:
    void pointerDown(Vec2) override {}
    void pointerMove(Vec2) override {}
    void pointerUp(Vec2) override {}
    void keyDown(Key) override {}
    void keyUp(Key) override {}
    bool pressDrive(DriveButton) override { return false; }
    void releaseDrive() override {}
};

// Owns the open controller handles: each is closed once, on removal or at destruction.
struct WindowSystem::Pads {
    std::vector<SDL_GameController*> open;
    ~Pads() {
        for (SDL_GameController* pad : open) SDL_GameControllerClose(pad);
    }
    // SDL reports an added pad by device index but a removed one by instance id, so removed() has
    // to search the open handles for the match.
    void added(int deviceIndex) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
            open.push_back(pad);
        else
            log::error(std::string("window: cannot open a game controller: ") + SDL_GetError());
    }
    void removed(SDL_JoystickID id) {
        for (std::size_t k = 0; k < open.size(); ++k) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open[k])) != id) continue;
            SDL_GameControllerClose(open[k]);
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
            return;
        }
    }
};

// The member order matters: def_ is copied before the sink refers to it, and the sink exists
// before the router takes it.
WindowSystem::WindowSystem(Engine& engine, Window& window, UISystem& ui, RenderSystem& render,
                           Renderer& renderer, AppControl& app, const WindowSystemDef& def)
    : engine_(engine),
      window_(window),
      ui_(ui),
      render_(render),
      renderer_(renderer),
      app_(app),
      def_(def),
      sink_(def.mode == WindowSystemDef::Mode::Play
                ? std::unique_ptr<InputSink>(std::make_unique<UiSink>(engine, ui, def_))
                : std::make_unique<IgnoreSink>()),
      router_(*sink_),
      pacer_(def.framesPerSecond),
      pads_(std::make_unique<Pads>()) {
    // The size is set before joining the engine, so the first frame already has the window's
    // dimensions.
    if (def_.mode == WindowSystemDef::Mode::Play) followWindowSize();
    engine_.addSystem(this);
}

WindowSystem::~WindowSystem() {
    engine_.removeSystem(this);
}

void WindowSystem::followWindowSize() {
    const int w = window_.pixelWidth(), h = window_.pixelHeight();
    if (w <= 0 || h <= 0) return;  // minimised
    ui_.setScreenSize(w, h);
    render_.setScreenSize(w, h);
    // The router gets the size in points and in pixels, as the two differ on high-density
    // displays.
    router_.setWindowGeometry(window_.pointSize(), {static_cast<float>(w), static_cast<float>(h)});
}

void WindowSystem::pollEvents() {
    // Collects requests over the whole queue, so a burst of resize events leads to one size update
    // after the loop.
    WindowCommands commands;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A pad is opened before the router sees its arrival and closed only after the router has
        // seen its removal, so the handle is open during both calls.
        if (event.type == SDL_CONTROLLERDEVICEADDED) pads_->added(event.cdevice.which);
        router_.handle(event, commands);
        if (event.type == SDL_CONTROLLERDEVICEREMOVED) pads_->removed(event.cdevice.which);
    }
    if (commands.toggleFullscreen) {
        window_.toggleFullscreen();
        // Switching fullscreen changes the size, so it is followed at once rather than when a
        // resize event arrives.
        commands.resized = true;
    }
    if (commands.resized && def_.mode == WindowSystemDef::Mode::Play) followWindowSize();
    // A script says for itself whether the app has focus.
    if (commands.focus && def_.mode == WindowSystemDef::Mode::Play)
        app_.setFocused(*commands.focus);
    if (commands.quit) app_.requestQuit();
}

void WindowSystem::onInput() {
    if (def_.mode == WindowSystemDef::Mode::Show) pollEvents();
}

void WindowSystem::onRender() {
    render_.renderTo(renderer_, render_.screenWidth(), render_.screenHeight());
    const double start = pacer_.wait();
    ++stats_.frames;
    if (stats_.firstPresent < 0) stats_.firstPresent = start;
    // The first present has no earlier start to measure from, so N presents give N - 1 times.
    // Presents at 1.000 s and 1.020 s record 0.020 s as frame 2.
    if (frameStart_ >= 0) stats_.add(stats_.frames, start - frameStart_);
    frameStart_ = start;
}

}  // namespace rl
