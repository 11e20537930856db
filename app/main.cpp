// ridgeline: the command line, the settings, the scene and the saved data, then the
// window (a person playing, or a script shown as it runs) or the headless run.
//
// Start-up order matters for bad input: the script, the settings and the scene are read
// and checked before the saved data is opened, so a bad file (exit status 2) never
// touches the player's progress.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <optional>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/AppIcon.h"
#include "app/AppSettings.h"
#include "app/Content.h"
#include "app/Folders.h"
#include "app/HeadlessApp.h"
#include "app/Replay.h"
#include "app/Types.h"
#include "app/WindowApp.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/platform/desktop/OnFirstUse.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneFile.h"
#include "engine/window/Window.h"

namespace {

// Exit statuses (and kNoWindow, 3).
constexpr int kOk = 0;
constexpr int kSavedDataUnavailable = 1;
constexpr int kBadInput = 2;

// A script file, or standard input for "-"; false with `problem` set otherwise.
bool readScript(const std::string& path, std::string& out, std::string& problem) {
    if (path == "-") return rl::readInputStream(std::cin, out, problem);
    return rl::readInputFile(path, out, problem);
}

// "WxH" with both sides 1..16384.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == text.size()) return false;
    for (std::size_t k = 0; k < text.size(); ++k)
        if (k != x && (text[k] < '0' || text[k] > '9')) return false;
    if (x > 5 || text.size() - x - 1 > 5) return false;
    width = std::stoi(text.substr(0, x));
    height = std::stoi(text.substr(x + 1));
    return width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A screenshot with no script is of the home screen, a few frames in. (The headless run
// with no script runs the demo script instead.)
constexpr const char* kHomeScreenScript = "start\nframes 3\n";

// Blocks of 128 KB and more (sprite pictures, text pictures, the scene's text) get pages
// of their own, handed back to the system as soon as they are freed. glibc would raise
// that bar to the biggest block freed so far, and then the pictures made and dropped as
// the course goes by leave holes in the heap that it keeps. Two arenas at most: each
// worker's arena otherwise keeps the pages of what it freed.
void tuneAllocator() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
}

// Hands the pages of freed memory back to the system; glibc keeps them otherwise.
void releaseFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    tuneAllocator();
    CLI::App cli{"Ridgeline: a side-view 2D driving game with an egg on the roof.", "ridgeline"};
    bool headless = false;
    std::string scriptPath, dataDir, settingsPath, scenePath, windowSize, screenshotPath;
    std::string recordPath, replayPath;
    std::optional<std::uint64_t> seed;
    int fps = 60;
    cli.add_flag("--headless", headless, "Run without window, sound or network, on a fixed clock");
    cli.add_option("--script", scriptPath,
                   "The driver script to run ('-' reads standard input); in a window unless "
                   "--headless")
        ->type_name("FILE");
    cli.add_option("--window", windowSize,
                   "The window's size in points; with --screenshot, the picture's size")
        ->type_name("WxH")
        ->default_str("540x960")
        ->check(CLI::Validator(
            [](std::string& text) {
                int w = 0, h = 0;
                return parseSize(text, w, h) ? std::string()
                                             : "wants WIDTHxHEIGHT, 1..16384 each, got " + text;
            },
            "WxH"));
    cli.add_option("--screenshot", screenshotPath,
                   "Draw the end of the script (without one, the home screen) into a PNG; "
                   "implies --headless")
        ->type_name("FILE");
    cli.add_option("--data-dir", dataDir, "Where the saved data lives")
        ->type_name("DIR")
        ->default_str(rl::app::defaultDataDir().string());
    cli.add_option("--settings", settingsPath, "A settings file instead of the default one")
        ->type_name("FILE")
        ->default_str(rl::app::contentPath(rl::app::kDefaultSettings));
    cli.add_option("--seed", seed, "Seed of the engine's random numbers")->type_name("N");
    cli.add_option("--fps", fps, "Frames per second of a script's fixed clock")
        ->type_name("N")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    cli.add_option("--scene", scenePath, "The scene file to load as build index 0")
        ->type_name("FILE")
        ->default_str(rl::app::contentPath(rl::app::kGameScene));
    cli.add_option("--record", recordPath,
                   "Write the recording of every run of the session to FILE")
        ->type_name("FILE");
    cli.add_option("--replay", replayPath,
                   "Drive the runs of a --record FILE again, printing where the car is; in a "
                   "window unless --headless. The saved data is not touched")
        ->type_name("FILE");
    cli.set_version_flag("--version", std::string(RL_VERSION));
    for (CLI::Option* option : cli.get_options())
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? kOk : kBadInput;
    }
    if (dataDir.empty()) dataDir = rl::app::defaultDataDir().string();
    if (settingsPath.empty()) settingsPath = rl::app::contentPath(rl::app::kDefaultSettings);
    int windowWidth = 540, windowHeight = 960;
    const bool sizeGiven = !windowSize.empty() && parseSize(windowSize, windowWidth, windowHeight);
    const bool screenshot = !screenshotPath.empty();
    if (screenshot) headless = true;

    // A window starts without a compose table, set while this is the only thread and put
    // back once the window is open (declared first, so it ends after the workers).
    std::optional<rl::NoComposeTable> noCompose;
    if (!headless) noCompose.emplace();

    rl::app::registerAllTypes();

    // The script: parsed whole before anything runs.
    std::string scriptName, scriptText;
    const bool replay = !replayPath.empty();
    if (replay) {
        std::string problem;
        if (!rl::app::replayScript(replayPath, scriptText, problem)) {
            std::cerr << problem << "\n";
            return kBadInput;
        }
        if (!scriptPath.empty()) {
            std::cerr << "ridgeline: --replay and --script cannot be given together\n";
            return kBadInput;
        }
        scriptName = replayPath;
    } else if (!scriptPath.empty()) {
        scriptName = scriptPath == "-" ? "<stdin>" : scriptPath;
        std::string problem;
        if (!readScript(scriptPath, scriptText, problem)) {
            std::cerr << scriptName << ": cannot read the script: " << problem << "\n";
            return kBadInput;
        }
    } else if (screenshot) {
        scriptName = "<home screen>";
        scriptText = kHomeScreenScript;
    } else if (headless) {
        scriptName = rl::app::contentPath(rl::app::kDemoScript);
        std::string problem;
        if (!readScript(scriptName, scriptText, problem)) {
            std::cerr << scriptName << ": cannot read the script: " << problem << "\n";
            return kBadInput;
        }
        if (scenePath.empty()) scenePath = rl::app::contentPath(rl::app::kDemoScene);
    }
    const bool scripted = !scriptName.empty();
    rl::driver::Script script;
    rl::driver::ScriptError scriptError;
    if (scripted && !rl::driver::parseScript(scriptText, script, scriptError)) {
        std::cerr << scriptName << ":" << scriptError.line << ": " << scriptError.message << "\n";
        return kBadInput;
    }
    if (scenePath.empty()) scenePath = rl::app::contentPath(rl::app::kGameScene);

    rl::Settings settings;
    std::string settingsError;
    if (!rl::app::loadSettings(settingsPath, settings, settingsError)) {
        std::cerr << settingsError << "\n";
        return kBadInput;
    }

    // The scene file is the biggest cost of starting: it is read on a worker (reading it
    // touches nothing but its own result), and the sounds it names are made on another
    // meanwhile. Its compiled form, kept beside the saved data, spares the parse and the
    // compile while the files stay as they were.
    const double setupSeconds = secondsSince(launched);
    double sceneFileSeconds = 0;
    const std::string sceneCache =
        (std::filesystem::path(dataDir) /
         (std::filesystem::path(scenePath).filename().string() + ".cache"))
            .string();
    std::future<rl::SceneParseResult> parsing =
        std::async(std::launch::async, [&scenePath, &sceneCache, &sceneFileSeconds] {
            const auto started = std::chrono::steady_clock::now();
            rl::SceneParseResult result = rl::loadSceneFile(scenePath, sceneCache);
            sceneFileSeconds = secondsSince(started);
            return result;
        });
    std::future<void> sounds = rl::prepareSounds();
    // A window's worker, made after those (no thread is made while a library is being
    // loaded): SDL's video starts there, its round trips to the display server passing
    // while this thread builds the scene. Until the scene is read, this thread draws the
    // window's icon and opens the text's and the sound's libraries. A headless run never
    // opens them.
    const auto windowStarted = std::chrono::steady_clock::now();
    std::future<void> windowWorker;
    rl::SpriteRaster icon;
    if (!headless) {
        windowWorker = std::async(std::launch::async, rl::Window::startVideo);
        icon = rl::app::drawAppIcon(rl::app::kIconSize);
        rl::openDesktopLibraries();
    }
    rl::SceneParseResult parsed = parsing.get();
    if (!parsed) {
        std::cerr << parsed.error.what() << "\n";
        return kBadInput;
    }

    // A replay plays on saved data of its own in memory: the player's is never touched.
    const auto openStarted = std::chrono::steady_clock::now();
    rl::PrefStore::OpenResult opened;
    if (replay)
        opened.store = rl::PrefStore::inMemory();
    else
        opened = rl::PrefStore::open(dataDir);
    const double savedDataSeconds = secondsSince(openStarted);
    std::optional<rl::app::SessionRecorder> recorder;
    if (!recordPath.empty()) recorder.emplace(recordPath).install();
    if (!opened.ok()) {
        std::cerr << "ridgeline: " << opened.message << "\n";
        return kSavedDataUnavailable;
    }
    // Kept only once the saved data is there, and never by a replay: a start that fails,
    // or one that plays on saved data in memory, leaves the folder alone. A cache that
    // cannot be written is no loss but the next start's time.
    if (!parsed.cache.empty() && !replay) rl::saveSceneCache(sceneCache, parsed.cache);
    // Swapped out, not assigned: a string assigned an empty one keeps its buffer.
    std::string().swap(parsed.cache);
    // The parse freed its text and its JSON in the worker's own allocator arena, whose pages
    // the main thread would never reuse: give them back.
    releaseFreedMemory();

    if (headless) {
        rl::app::HeadlessRun run;
        run.scriptName = scriptName;
        run.script = std::move(script);
        run.scene = parsed.scene;
        run.prefs = opened.store.get();
        run.settings = &settings;
        run.seed = seed;
        run.fps = fps;
        if (screenshot && sizeGiven) {
            run.screenWidth = windowWidth;
            run.screenHeight = windowHeight;
        }
        run.screenshot = screenshotPath;
        return rl::app::runHeadless(run);
    }
    rl::app::WindowRun run;
    // The stand-in compose table ends once the video has started, before the session's own
    // threads (the sound device's, the services') can read the environment it changes.
    run.videoStarted = [&] {
        windowWorker.wait();
        noCompose.reset();
    };
    run.openWindow = [&](std::string& error) {
        return rl::Window::open(
            {.width = windowWidth, .height = windowHeight, .fitDisplay = !sizeGiven}, error);
    };
    run.icon = std::move(icon);
    run.width = windowWidth;
    run.height = windowHeight;
    run.scene = parsed.scene;
    run.prefs = opened.store.get();
    run.settings = &settings;
    run.seed = seed;
    run.logDir = rl::app::defaultStateDir();
    if (scripted) {
        run.script = &script;
        run.scriptName = scriptName;
    }
    run.fps = fps;
    run.launched = launched;
    run.windowStarted = windowStarted;
    run.setupSeconds = setupSeconds;
    run.sceneFileSeconds = sceneFileSeconds;
    run.savedDataSeconds = savedDataSeconds;
    return rl::app::runWindowed(run);
}
