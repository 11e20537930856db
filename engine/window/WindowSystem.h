#pragma once
// The window's place in the frame. Once per frame it polls the window's events, and in
// step 8 it draws the scene into the window, presents it and paces the loop to 60 frames
// a second, keeping the figures of the frame times.
//
// Two modes:
// - Play: a person plays. Events become the UI's pointer and key events (see
//   InputRouter), and the window's pixel size is the screen the UI and the cameras see,
//   followed on every resize. The app calls pollEvents() before each frame, so the
//   frame's input step sees the events at once.
// - Show: the window shows a scripted run. The script owns the input and the screen
//   size; the window polls its events in the frame's input step for closing and F11
//   only, and the picture of the script's screen fills the window (stretched when the
//   window's shape is not the screen's).
// Closing the window asks the app to quit through its AppControl; in Play mode the
// window's focus (lost, minimised, gained) is told to it too.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/window/FrameClock.h"
#include "engine/window/InputRouter.h"

namespace rl {

class AppControl;
class Renderer;
class RenderSystem;
class UISystem;
class Window;

// Figures of the presented frames. A frame's time runs from its start to the next
// frame's start, the pacing included.
struct FrameStats {
    static constexpr double kSlowFrame = 0.033;  // seconds

    std::int64_t frames = 0;      // frames presented
    double firstPresent = -1;     // counter seconds of the first present, or none yet
    double worst = 0;             // the longest frame, seconds
    std::int64_t worstFrame = 0;  // which frame it was
    std::int64_t slowFrames = 0;  // frames over kSlowFrame
    double total = 0;             // seconds from the first frame start to the last
    // Frame times in whole milliseconds; the last bucket holds everything longer.
    std::array<std::int64_t, 128> histogram{};

    void add(std::int64_t frame, double seconds);
    // The frame time, in milliseconds, that a fraction `p` (0..1) of the frames stay
    // within (the upper edge of its bucket); 0 before two frames.
    double percentileMs(double p) const;
};

struct WindowSystemDef {
    enum class Mode { Play, Show };
    Mode mode = Mode::Play;
    // The UI objects a gamepad's shoulder buttons press (slash paths from the root).
    std::string leftDrivePath;
    std::string rightDrivePath;
    double framesPerSecond = 60;  // the pacing rate
};

class WindowSystem final : public EngineSystem {
  public:
    // Joins the engine's frame. Everything given must outlive it; `renderer` draws into
    // `window`'s SDL renderer and presents.
    WindowSystem(Engine& engine, Window& window, UISystem& ui, RenderSystem& render,
                 Renderer& renderer, AppControl& app, const WindowSystemDef& def);
    ~WindowSystem() override;
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // Handles every event that has arrived (Play mode: call before each frame).
    void pollEvents();
    const FrameStats& stats() const { return stats_; }

    void onInput() override;   // Show mode: polls the events
    void onRender() override;  // draws, presents, paces

  private:
    class UiSink;
    class IgnoreSink;

    void followWindowSize();  // Play: the screen is the window's pixels

    Engine& engine_;
    Window& window_;
    UISystem& ui_;
    RenderSystem& render_;
    Renderer& renderer_;
    AppControl& app_;
    WindowSystemDef def_;
    std::unique_ptr<InputSink> sink_;
    InputRouter router_;
    FramePacer pacer_;
    FrameStats stats_;
    double frameStart_ = -1;
    struct Pads;
    std::unique_ptr<Pads> pads_;  // the open game controllers
};

}  // namespace rl
