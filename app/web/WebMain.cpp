// ridgeline in the page: the browser runs the frames. The page (app/web/shell.html) has,
// before this starts, taken the saved data's lock, loaded the saved data from IndexedDB
// into /data and, for index.html?script=NAME, fetched the script into /script.txt.
//
// - No script: a person plays. The canvas is the window; the browser calls one frame per
//   display refresh (requestAnimationFrame), on the real clock.
// - A script: it runs on the fixed clock with the scriptable services, as headless, and
//   its printed lines go to the page's trace; its exit status is set on the trace when the
//   saved data has reached IndexedDB.
// Either way the saved data goes to IndexedDB after every frame that wrote it.
#include <emscripten.h>

#include <chrono>
#include <iostream>
#include <memory>

#include "app/AppSettings.h"
#include "app/Content.h"
#include "app/Session.h"
#include "app/Types.h"
#include "app/WindowApp.h"
#include "app/web/SavedDataSync.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/driver/Driver.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/window/FrameClock.h"
#include "engine/window/Window.h"
#include "engine/window/WindowSystem.h"

namespace {

// Where the page puts things in the file system.
constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/data";
constexpr const char* kScriptFile = "/script.txt";

constexpr int kBadInput = 2;
constexpr int kSavedDataUnavailable = 1;

// The drive buttons of the game scene, which a gamepad's shoulder buttons press.
constexpr const char* kLeftDriveButton = "Canvas/GamePlayPanel/Controls/LeftButton";
constexpr const char* kRightDriveButton = "Canvas/GamePlayPanel/Controls/RightButton";

// Tells the page the run is over (the trace's data-exit), once the saved data is stored.
void finish(int status) {
    EM_ASM({ Module.ridgelineFinish($0); }, status);
}

// Everything a person's game keeps between the browser's frames.
struct Game {
    std::unique_ptr<rl::Window> window;
    std::unique_ptr<rl::app::Session> session;
    std::unique_ptr<rl::SdlRenderer> renderer;
    std::unique_ptr<rl::WindowSystem> shown;
    std::unique_ptr<rl::app::SavedDataSync> sync;
    rl::FrameClock clock;
};

void playFrame(void* data) {
    Game& game = *static_cast<Game*>(data);
    const double started = emscripten_get_now();
    game.shown->pollEvents();
    game.session->engine().frame(game.clock.tick());
    // The page keeps what each frame cost (the bench script reads it).
    EM_ASM({ Module.ridgelineFrameDone($0); }, emscripten_get_now() - started);
    if (game.session->app().quitRequested()) {
        // The game quit (Escape, as on the desktop): the page says so; a reload starts anew.
        // The frame's changes are in the saved data already; finish() copies them out.
        emscripten_cancel_main_loop();
        finish(0);
    }
}

}  // namespace

int main() {
    rl::app::registerAllTypes();
    const std::string contentDir = kContentDir;
    const bool scripted = EM_ASM_INT({ return Module.ridgelineScripted ? 1 : 0; }) != 0;

    std::string scriptText, problem;
    rl::driver::Script script;
    if (scripted) {
        rl::driver::ScriptError scriptError;
        if (!rl::readInputFile(kScriptFile, scriptText, problem)) {
            std::cerr << "script: cannot read the script: " << problem << "\n";
            finish(kBadInput);
            return 0;
        }
        if (!rl::driver::parseScript(scriptText, script, scriptError)) {
            std::cerr << "script:" << scriptError.line << ": " << scriptError.message << "\n";
            finish(kBadInput);
            return 0;
        }
    }

    static rl::Settings settings;
    std::string settingsError;
    if (!rl::app::loadSettings(contentDir + "/" + rl::app::kDefaultSettings, settings,
                               settingsError)) {
        std::cerr << settingsError << "\n";
        finish(kBadInput);
        return 0;
    }
    rl::SceneParseResult parsed =
        rl::loadSceneFile(contentDir + "/" + std::string(rl::app::kGameScene));
    if (!parsed) {
        std::cerr << parsed.error.what() << "\n";
        finish(kBadInput);
        return 0;
    }
    static rl::PrefStore::OpenResult opened = rl::PrefStore::open(kDataDir);
    if (!opened.ok()) {
        std::cerr << "ridgeline: " << opened.message << "\n";
        finish(kSavedDataUnavailable);
        return 0;
    }

    if (scripted) {
        int status = 0;
        {
            rl::app::Session session(
                {.scene = parsed.scene, .prefs = opened.store.get(), .settings = &settings});
            rl::app::SavedDataSync sync(session.engine());
            rl::driver::Driver driver(session.world(), session.hooks(), std::cout, std::cerr);
            status = driver.run(script, "script");
        }
        opened.store->flush();
        finish(status);
        return 0;
    }

    // A person plays: the window, the sound and the platform's own services.
    static Game game;
    std::string windowError;
    game.window = rl::Window::open({.width = 540, .height = 960}, windowError);
    if (!game.window) {
        std::cerr << "ridgeline: " << windowError << "\n";
        finish(rl::app::kNoWindow);
        return 0;
    }
    game.session = std::make_unique<rl::app::Session>(rl::app::SessionDef{
        .scene = parsed.scene,
        .prefs = opened.store.get(),
        .settings = &settings,
        .sound = true,
        .desktopServices = true,
        .contentDir = contentDir,
    });
    game.renderer = std::make_unique<rl::SdlRenderer>(game.window->sdlRenderer());
    rl::WindowSystemDef def;
    def.mode = rl::WindowSystemDef::Mode::Play;
    def.leftDrivePath = kLeftDriveButton;
    def.rightDrivePath = kRightDriveButton;
    game.shown = std::make_unique<rl::WindowSystem>(game.session->engine(), *game.window,
                                                    game.session->ui(), game.session->render(),
                                                    *game.renderer, game.session->app(), def);
    game.sync = std::make_unique<rl::app::SavedDataSync>(game.session->engine());
    game.session->start();
    rl::log::info("window: " + std::to_string(game.window->pixelWidth()) + " x " +
                  std::to_string(game.window->pixelHeight()) + " pixels, " +
                  game.window->rendererName());
    // The browser calls the frames from here on; main() returns and the page lives on.
    emscripten_set_main_loop_arg(playFrame, &game, 0, false);
    return 0;
}
