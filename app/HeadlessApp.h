#pragma once
// The app without a window: the engine and its systems on headless backends, the
// headless platform, and the driver running a script on the fixed clock.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Settings.h"
#include "engine/driver/Script.h"

namespace rl {
class ParsedScene;
class PrefStore;
}  // namespace rl

namespace rl::app {

struct HeadlessRun {
    std::string scriptName;  // names the script in messages
    driver::Script script;
    std::shared_ptr<const ParsedScene> scene;  // build index 0
    PrefStore* prefs = nullptr;                // open, outlives the run
    Settings* settings = nullptr;
    std::optional<std::uint64_t> seed;
    int fps = 60;
    // The screen before the script's own `screen` command, pixels.
    int screenWidth = 1080, screenHeight = 1920;
    // When set, the end state of the script is drawn into this PNG, at the script's
    // screen size.
    std::string screenshot;
};

// Runs the script; returns the exit status (0 all held, 1 an expectation or command
// failed, or the screenshot could not be made).
int runHeadless(const HeadlessRun& run);

}  // namespace rl::app
