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

    // Runs `script`; `name` prefixes messages ("tests/x.txt:12: ..."). Returns the exit
    // status: 0 when everything held, 1 when an expectation failed or the script ended
    // on a command that could not be carried out.
    int run(const Script& script, std::string_view name);

    // Runs one frame of the fixed clock (does nothing once the app has quit).
    void frame();
    bool quit() const;

  private:
    // Carries out one command; false when the script has to end there.
    bool execute(const Command& command);
    bool runFrames(long long count);
    bool until(const Command& command);
    bool expect(const Command& command);
    bool print(const Command& command);
    bool fail(const Command& command, const std::string& message);
    bool needPlatform(const Command& command, const char* what);
    std::string actualText(const Condition& condition, bool& ok, bool& holds);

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
