// ridgeline: the command line, the settings, the scene and the saved data, then the
// headless run (there is no window yet).
//
// Start-up order matters for bad input: the script, the settings and the scene are read
// and checked before the saved data is opened, so a bad file (exit status 2) never
// touches the player's progress.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "app/AppSettings.h"
#include "app/Content.h"
#include "app/HeadlessApp.h"
#include "app/Types.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneFile.h"

namespace {

// Exit statuses.
constexpr int kOk = 0;
constexpr int kSavedDataUnavailable = 1;
constexpr int kBadInput = 2;

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/ridgeline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/ridgeline";
    return ".ridgeline";
}

bool readText(const std::string& path, std::string& out) {
    if (path == "-") {
        out.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::stringstream text;
    text << file.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Ridgeline: a side-view 2D driving game with an egg on the roof.", "ridgeline"};
    bool headless = false;
    std::string scriptPath, dataDir, settingsPath, scenePath;
    std::optional<std::uint64_t> seed;
    int fps = 60;
    cli.add_flag("--headless", headless, "Run without window, sound or network, on a fixed clock");
    cli.add_option("--script", scriptPath, "The driver script to run ('-' reads standard input)")
        ->type_name("FILE");
    cli.add_option("--data-dir", dataDir, "Where the saved data lives")
        ->type_name("DIR")
        ->default_str(defaultDataDir());
    cli.add_option("--settings", settingsPath, "A settings file instead of the default one")
        ->type_name("FILE")
        ->default_str(rl::app::contentPath(rl::app::kDefaultSettings));
    cli.add_option("--seed", seed, "Seed of the engine's random numbers")->type_name("N");
    cli.add_option("--fps", fps, "Frames per second of the headless clock")
        ->type_name("N")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    cli.add_option("--scene", scenePath, "The scene file to load as build index 0")
        ->type_name("FILE")
        ->default_str(rl::app::contentPath(rl::app::kGameScene));
    cli.set_version_flag("--version", std::string(RL_VERSION));
    for (CLI::Option* option : cli.get_options())
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? kOk : kBadInput;
    }
    if (dataDir.empty()) dataDir = defaultDataDir();
    if (settingsPath.empty()) settingsPath = rl::app::contentPath(rl::app::kDefaultSettings);

    rl::app::registerAllTypes();

    // The script: parsed whole before anything runs.
    rl::app::HeadlessRun run;
    run.seed = seed;
    run.fps = fps;
    std::string scriptText;
    if (scriptPath.empty()) {
        if (!headless)
            std::cerr << "ridgeline: there is no window yet; running the demo headless\n";
        scriptPath = rl::app::contentPath(rl::app::kDemoScript);
        if (scenePath.empty()) scenePath = rl::app::contentPath(rl::app::kDemoScene);
    }
    if (scenePath.empty()) scenePath = rl::app::contentPath(rl::app::kGameScene);
    run.scriptName = scriptPath == "-" ? "<stdin>" : scriptPath;
    if (!readText(scriptPath, scriptText)) {
        std::cerr << run.scriptName << ": cannot read the script\n";
        return kBadInput;
    }
    rl::driver::ScriptError scriptError;
    if (!rl::driver::parseScript(scriptText, run.script, scriptError)) {
        std::cerr << run.scriptName << ":" << scriptError.line << ": " << scriptError.message
                  << "\n";
        return kBadInput;
    }

    rl::Settings settings;
    std::string settingsError;
    if (!rl::app::loadSettings(settingsPath, settings, settingsError)) {
        std::cerr << settingsError << "\n";
        return kBadInput;
    }
    run.settings = &settings;

    rl::SceneParseResult parsed = rl::loadSceneFile(scenePath);
    if (!parsed) {
        std::cerr << parsed.error.what() << "\n";
        return kBadInput;
    }
    run.scene = parsed.scene;

    rl::PrefStore::OpenResult opened = rl::PrefStore::open(dataDir);
    if (!opened.ok()) {
        std::cerr << "ridgeline: " << opened.message << "\n";
        return kSavedDataUnavailable;
    }
    run.prefs = opened.store.get();

    return rl::app::runHeadless(run);
}
