#include "app/HeadlessApp.h"

#include <iostream>
#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/driver/Driver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"

namespace rl::app {

namespace {

// Writes the saved data through at the end of every frame, so a frame that has ended
// is never lost.
class PrefsFlush final : public EngineSystem {
  public:
    explicit PrefsFlush(PrefStore& store) : store_(store) {}
    void onFrameEnd() override { store_.flush(); }

  private:
    PrefStore& store_;
};

void applySettings(const Settings& settings, const HeadlessServices& headless) {
    headless.app->setKind(settings.get("platform", "android") == "desktop" ? PlatformKind::Desktop
                                                                           : PlatformKind::Android);
    if (auto status = consentStatusFromName(settings.get("consent_status", "notrequired")))
        headless.consent->setStatus(*status);
}

// What game code reaches through the engine: the platform bundle, the saved data and the
// settings.
void provideServices(Engine& engine, Platform& platform, PrefStore* prefs, Settings* settings) {
    engine.provide<Platform>(&platform);
    engine.provide<PrefStore>(prefs);
    engine.provide<Settings>(settings);
}

// What the headless mixer played, for audio.*.
class MixerProbe final : public driver::AudioProbe {
  public:
    explicit MixerProbe(const Mixer& mixer) : mixer_(mixer) {}
    int plays() const override { return mixer_.plays(); }
    int plays(std::string_view clip) const override { return mixer_.plays(clip); }
    Value last() const override {
        std::optional<PlayRecord> last = mixer_.last();
        if (!last) return Value();
        return Value(ValueList{Value(last->clip), Value(last->volume), Value(last->pitch)});
    }

  private:
    const Mixer& mixer_;
};

std::string objectProblem(const Engine& engine, const std::string& path) {
    int named = 0;
    for (auto& o : engine.objects())
        if (!o->destroyRequested() && o->name() == path) ++named;
    return named > 1 ? std::to_string(named) + " objects are named '" + path +
                           "'; give its slash path from the root"
                     : "no object '" + path + "'";
}

}  // namespace

int runHeadless(const HeadlessRun& run) {
    // The platform and the mixer outlive the engine, so behaviours still reach them while
    // the scene is torn down; the systems go first, as they ask.
    std::optional<HeadlessPlatform> platform;
    HeadlessMixer mixer;
    MixerProbe sounds(mixer);
    Engine engine;
    if (run.seed) engine.random().setSeed(*run.seed);
    platform.emplace(makeHeadlessPlatform(engine.mainThread()));
    const HeadlessServices& headless = platform->headless;
    applySettings(*run.settings, headless);
    provideServices(engine, platform->platform, run.prefs, run.settings);

    PhysicsWorld physics(engine);
    TweenSystem tweens(engine);
    UISystem ui(engine);
    // Headless frames draw nothing; a screenshot renders offscreen when asked for.
    RenderSystem render(engine);
    AudioSystem audio(engine, mixer);
    PrefsFlush flush(*run.prefs);
    engine.addSystem(&flush);
    engine.addScene(0, run.scene);

    driver::World world;
    world.engine = &engine;
    world.prefs = run.prefs;
    world.platform = &headless;
    world.audio = &sounds;
    world.findAsset = [scene = run.scene](std::string_view name) -> const Asset* {
        if (const Asset* asset = scene->findAsset(name)) return asset;
        return scene->findTemplate(name);
    };

    int screenWidth = 1080, screenHeight = 1920;
    driver::Hooks hooks;
    hooks.start = [&engine] { engine.loadSceneNow(0); };
    hooks.screen = [&](int width, int height) {
        screenWidth = width;
        screenHeight = height;
        ui.setScreenSize(width, height);
        render.setScreenSize(width, height);
    };
    hooks.control = [&](const std::string& path, driver::ControlAction action, std::string& error) {
        GameObject* control = engine.findObject(path);
        if (!control) {
            error = objectProblem(engine, path);
            return false;
        }
        PointerResult result = action == driver::ControlAction::Tap     ? ui.tap(*control)
                               : action == driver::ControlAction::Press ? ui.press(*control)
                                                                        : ui.release(*control);
        if (result.ok()) return true;
        error =
            result.problem.empty() ? path + ": the pointer events were not posted" : result.problem;
        return false;
    };
    hooks.pointer = [&](driver::PointerPhase phase, float x, float y, std::string&) {
        switch (phase) {
            case driver::PointerPhase::Down:
                ui.pointerDown({x, y});
                break;
            case driver::PointerPhase::Move:
                ui.pointerMove({x, y});
                break;
            case driver::PointerPhase::Up:
                ui.pointerUp();
                break;
        }
        return true;
    };
    hooks.key = [&](const std::string& name, bool down, std::string& error) {
        std::optional<Key> key = keyFromName(name);
        if (!key) {
            error = "no key '" + name + "'";
            return false;
        }
        down ? ui.keyDown(*key) : ui.keyUp(*key);
        return true;
    };
    hooks.screenshot = [&](const std::string& file, std::string& error) {
        if (saveScreenshot(engine, file, screenWidth, screenHeight)) return true;
        error = file + " could not be drawn or written (see the error log)";
        return false;
    };

    driver::Driver driver(world, hooks, std::cout, std::cerr);
    driver.setFps(run.fps);
    int status = driver.run(run.script, run.scriptName);
    engine.removeSystem(&flush);
    run.prefs->flush();
    return status;
}

}  // namespace rl::app
