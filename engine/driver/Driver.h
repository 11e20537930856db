#pragma once
// The headless driver: runs a parsed script against the engine on a fixed clock.
//
// Every frame lasts 1/fps seconds of unscaled time. `print` writes one JSON line to `out`:
// {"frame":F,"time":T,"EXPR":value,...}, F the frames run so far and T the game time in
// seconds (six decimals at most). Failed expectations and commands that cannot be carried
// out are reported on `diagnostics` with their script line. A failed `until`, or a command
// that cannot be carried out, ends the script; failed expectations do not. Once the app
// has quit, no more frames run.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/driver/Script.h"
#include "engine/driver/World.h"

namespace rl::driver {

enum class ControlAction { Tap, Press, Release };
enum class PointerPhase { Down, Move, Up };

// What the app plugs in for the parts the driver does not build itself. An empty hook
// makes its commands fail with "not available".
struct Hooks {
    std::function<void()> start;  // the first scene load
    // Screen size in pixels, given before start.
    std::function<void(int width, int height)> screen;
    std::function<bool(const std::string& path, ControlAction action, std::string& error)> control;
    std::function<bool(PointerPhase phase, float x, float y, std::string& error)> pointer;
    std::function<bool(const std::string& key, bool down, std::string& error)> key;
    std::function<bool(const std::string& file, std::string& error)> screenshot;
};

class Driver {
  public:
    Driver(World world, Hooks hooks, std::ostream& out, std::ostream& diagnostics);

    void setFps(int fps);
    int fps() const { return fps_; }
    void setScreen(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // Runs `script`; `name` prefixes messages ("tests/x.txt:12: ..."). Returns the exit
    // status: 0 when everything held, 1 when an expectation failed or the script ended
    // on a command that could not be carried out.
    int run(const Script& script, std::string_view name);

    // Runs one frame of the fixed clock (does nothing once the app has quit).
    void frame();
    bool runFrames(long long count);
    bool quit() const;

    // What the commands reach as they run (Commands.cpp).
    const World& world() const { return world_; }
    const Hooks& hooks() const { return hooks_; }
    std::ostream& output() { return out_; }
    // Writes one line to the diagnostics.
    void report(const std::string& line);
    // Reports `message` at the command's line; returns false, which ends the script.
    bool fail(const Command& command, const std::string& message);
    // Whether the headless platform is there; fails the command when it is not.
    bool needPlatform(const Command& command, const char* what);
    // A failed expectation: the script goes on, and the run exits 1.
    void countFailure() { ++failures_; }
    // `quit`: the app is asked to quit and the script ends after this command.
    void endScript();

  private:
    World world_;
    Hooks hooks_;
    std::ostream& out_;
    std::ostream& diagnostics_;
    std::string name_;
    int fps_ = 60;
    int screenWidth_ = 1080, screenHeight_ = 1920;
    int failures_ = 0;
    bool quitCommand_ = false;
};

}  // namespace rl::driver
