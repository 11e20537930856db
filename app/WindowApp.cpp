#include "app/WindowApp.h"

#include <cstdio>
#include <iostream>

#include "app/Content.h"
#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/render/SdlRenderer.h"
#include "engine/window/FrameClock.h"
#include "engine/window/Window.h"
#include "engine/window/WindowSystem.h"

namespace rl::app {

namespace {

// The drive buttons of the game scene, which a gamepad's shoulder buttons press.
constexpr const char* kLeftDriveButton = "Canvas/GamePlayPanel/Controls/LeftButton";
constexpr const char* kRightDriveButton = "Canvas/GamePlayPanel/Controls/RightButton";

std::string ms(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
    return text;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds from one lap() to the next.
class Laps {
  public:
    double lap() {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - mark_).count();
        mark_ = now;
        return seconds;
    }

  private:
    std::chrono::steady_clock::time_point mark_ = std::chrono::steady_clock::now();
};

// The log of this run goes to ridgeline.log in the log folder; the previous run's is kept
// as ridgeline.log.old, so the files stay small. Without a folder to write in, the log
// stays on standard error only.
void logToFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        log::error("window: cannot make the log folder " + folder.string() + ": " +
                   error.message());
        return;
    }
    const std::filesystem::path file = folder / "ridgeline.log";
    std::filesystem::rename(file, folder / "ridgeline.log.old", error);
    log::setFile(file.string());
}

void logWindow(const Window& window) {
    if (!window.placement().empty()) log::info("window: " + window.placement());
    log::info("window: " + std::to_string(window.pixelWidth()) + " x " +
              std::to_string(window.pixelHeight()) + " pixels on " + window.videoDriver() + ", " +
              window.rendererName() + (window.accelerated() ? " (accelerated)" : " (software)") +
              (window.vsync() ? ", vsync on" : ", vsync off"));
}

void logFrames(const FrameStats& stats) {
    char within[64];
    std::snprintf(within, sizeof within, "half within %.0f ms, 99%% within %.0f ms",
                  stats.percentileMs(0.5), stats.percentileMs(0.99));
    log::info("window: " + std::to_string(stats.frames) + " frames in " + ms(stats.total) + ", " +
              within + ", worst " + ms(stats.worst) + " (frame " +
              std::to_string(stats.worstFrame) + "), " + std::to_string(stats.slowFrames) +
              " over 33 ms");
}

}  // namespace

int runWindowed(const WindowRun& run) {
    logToFolder(run.logDir);
    const bool scripted = run.script != nullptr;
    int status = 0;
    Laps laps;
    std::unique_ptr<Window> window;  // outlives the session, as it always has
    if (run.videoStarted) run.videoStarted();
    {
        // A scripted run keeps the scriptable services so it prints what it prints
        // headless; a person gets the desktop's.
        Session session({.scene = run.scene,
                         .prefs = run.prefs,
                         .settings = run.settings,
                         .seed = run.seed,
                         .sound = true,
                         .desktopServices = !scripted,
                         .contentDir = contentDir()});
        const double sessionSeconds = laps.lap();
        // A person's scene is built before the window opens, on the screen the
        // window is asked to be (the window's own follows once it is open); a script starts
        // it when it says.
        if (!scripted) {
            session.ui().setScreenSize(run.width, run.height);
            session.render().setScreenSize(run.width, run.height);
            session.start();
        }
        const double buildSeconds = laps.lap();
        std::string windowError;
        window = run.openWindow(windowError);
        const double windowWaitSeconds = laps.lap();
        const double windowSeconds = secondsSince(run.windowStarted);
        if (!window) {
            std::cerr << "ridgeline: " << windowError << " (--headless runs without a window)\n";
            status = kNoWindow;
        }
        if (window) {
            logWindow(*window);
            window->setIcon(run.icon);
            SdlRenderer renderer(window->sdlRenderer());
            WindowSystemDef def;
            def.mode = scripted ? WindowSystemDef::Mode::Show : WindowSystemDef::Mode::Play;
            def.leftDrivePath = kLeftDriveButton;
            def.rightDrivePath = kRightDriveButton;
            WindowSystem shown(session.engine(), *window, session.ui(), session.render(), renderer,
                               session.app(), def);
            const double rendererSeconds = laps.lap();
            if (scripted) {
                driver::Driver driver(session.world(), session.hooks(), std::cout, std::cerr);
                driver.setFps(run.fps);
                status = driver.run(*run.script, run.scriptName);
            } else {
                FrameClock clock;
                while (!session.app().quitRequested()) {
                    shown.pollEvents();
                    if (session.app().quitRequested()) break;
                    session.engine().frame(clock.tick());
                    if (shown.stats().frames == 1)
                        log::info(
                            "window: first frame presented " + ms(secondsSince(run.launched)) +
                            " after launch (set-up " + ms(run.setupSeconds) + ", scene file " +
                            ms(run.sceneFileSeconds) + ", saved data " + ms(run.savedDataSeconds) +
                            ", sound and services " + ms(sessionSeconds) + ", scene build " +
                            ms(buildSeconds) + " while the window opened in " + ms(windowSeconds) +
                            ", waited for " + ms(windowWaitSeconds) + ", renderer " +
                            ms(rendererSeconds) + ", first frame " + ms(laps.lap()) + ")");
                }
            }
            logFrames(shown.stats());
        }
    }
    log::setFile("");
    return status;
}

}  // namespace rl::app
