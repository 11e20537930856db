#pragma once
// The app in a window: a person playing (the real clock, the desktop services), or a
// script shown as it runs (its fixed clock and the scriptable services, so it prints
// what the headless run prints).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Settings.h"
#include "engine/driver/Script.h"
#include "engine/render/SpriteRaster.h"

namespace rl {
class ParsedScene;
class PrefStore;
class Window;
}  // namespace rl

namespace rl::app {

struct WindowRun {
    // Waits for the window's video to start; called before the session is made.
    std::function<void()> videoStarted;
    // Opens the window (nullptr with the reason in the string when it cannot), called once
    // the session is made and, for a person, the scene built.
    std::function<std::unique_ptr<Window>(std::string&)> openWindow;
    int width = 540, height = 960;             // the window's size asked for, points
    SpriteRaster icon;                         // the picture the desktop shows for it
    std::shared_ptr<const ParsedScene> scene;  // build index 0
    PrefStore* prefs = nullptr;                // open, outlives the run
    Settings* settings = nullptr;
    std::optional<std::uint64_t> seed;
    std::filesystem::path logDir;  // where the log file goes (made when missing)
    // A script to show, on its own fixed clock of `fps` frames a second; none: a person
    // plays.
    const driver::Script* script = nullptr;
    std::string scriptName;
    int fps = 60;
    // For the start-up figures in the log: when main() began and when the window's video
    // began to start, and the seconds spent on the parts of starting before the run.
    std::chrono::steady_clock::time_point launched;
    std::chrono::steady_clock::time_point windowStarted;
    double setupSeconds = 0;      // the command line, the types, the script and settings
    double sceneFileSeconds = 0;  // reading and checking the scene file, on a worker
    double savedDataSeconds = 0;  // opening the saved data
};

// The exit status when no window can be opened (no display).
inline constexpr int kNoWindow = 3;

// Runs in the window until the window closes, the game quits or the script ends; returns the exit
// status (for a script, as the headless run's).
int runWindowed(const WindowRun& run);

}  // namespace rl::app
