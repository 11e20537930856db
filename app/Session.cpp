/*
 * Builds one running game around an engine: mixer, systems, platform services, saved data and
 * settings, with or without the desktop's real services. The constructor wires these together and
 * registers the scene, but nothing is loaded until start. world and hooks are the driver's way in:
 * the first gives it objects to look at, the second turns its commands into UI input, screen sizes
 * and screenshots. Both refer back to the session and must not be used after it is gone. At each
 * frame's end PrefsFlush writes the saved data, and the destructor does so once more.
 */
#include "app/Session.h"

#include "engine/audio/Mixer.h"
#include "engine/audio/OpenALMixer.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlHaptics.h"
#include "engine/platform/desktop/DesktopServices.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/window/WindowAppControl.h"
#include "game/GameServices.h"

namespace rl::app {

namespace {

// Anything but "desktop" counts as Android, a missing setting included.
PlatformKind platformKind(const Settings& settings) {
    return settings.get("platform", "android") == "desktop" ? PlatformKind::Desktop
                                                            : PlatformKind::Android;
}

std::unique_ptr<Mixer> makeMixer(bool sound) {
    if (sound) return std::make_unique<OpenALMixer>();
    return std::make_unique<HeadlessMixer>();
}

// Explains why a lookup failed. Objects already marked for destruction are not counted, so two
// live objects called "Wheel" give the advice to use a slash path, while one live and one dying do
// not.
std::string objectProblem(const Engine& engine, const std::string& path) {
    int named = 0;
    for (auto& o : engine.objects())
        if (!o->destroyRequested() && o->name() == path) ++named;
    return named > 1 ? std::to_string(named) + " objects are named '" + path +
                           "'; give its slash path from the root"
                     : "no object '" + path + "'";
}

}  // namespace

// What the mixer played, for audio.*.
class Session::MixerProbe final : public driver::AudioProbe {
  public:
    // Keeps a reference, so the mixer must outlive the probe.
    explicit MixerProbe(const Mixer& mixer) : mixer_(mixer) {}
    int plays() const override { return mixer_.plays(); }
    int plays(std::string_view clip) const override { return mixer_.plays(clip); }
    // An empty Value before the first sound, otherwise a list in the order clip, volume, pitch.
    Value last() const override {
        std::optional<PlayRecord> last = mixer_.last();
        if (!last) return Value();
        return Value(ValueList{Value(last->clip), Value(last->volume), Value(last->pitch)});
    }

  private:
    const Mixer& mixer_;
};

// Writes the saved data through at the end of every frame, so a frame that has ended
// is never lost; while writes fail, the player is told so on screen.
void Session::PrefsFlush::onFrameEnd() {
    // The flush comes first so that the notice shows the outcome of this frame's write and
    // disappears in the frame where one succeeds.
    store_.flush();
    notice_.update(store_.saveProblem());
}

// The definition's prefs and settings are dereferenced here without a test, so both must be set.
// They are borrowed, and the prefs are used again in the destructor.
Session::Session(const SessionDef& def)
    : def_(def),
      mixer_(makeMixer(def.sound)),
      probe_(std::make_unique<MixerProbe>(*mixer_)),
      physics_(engine_),
      tweens_(engine_),
      ui_(engine_),
      render_(engine_),
      audio_(engine_, *mixer_),
      flush_(*def.prefs, engine_) {
    // Seeded before any scene is loaded, so the scene's first random draws already follow the
    // seed.
    if (def_.seed) engine_.random().setSeed(*def_.seed);
    platform_.emplace(makeHeadlessPlatform(engine_.mainThread()));
    Platform& platform = platform_->platform;
    HeadlessServices& headless = platform_->headless;
    // A name that is not a consent status leaves the headless service's own status in place.
    if (auto status = consentStatusFromName(def_.settings->get("consent_status", "notrequired")))
        headless.consent->setStatus(*status);
    if (def_.desktopServices) {
        // The scriptable services replaced here are gone: forget them.
        platform.haptics = std::make_unique<SdlHaptics>();
        platform.app = std::make_unique<WindowAppControl>(platformKind(*def_.settings));
        installDesktopServices(platform, engine_.mainThread(), *def_.settings, def_.contentDir);
        installDesktopAdsAndConsent(platform, engine_, *def_.settings);
        // Cleared after the replacements, because these pointers would otherwise refer to services
        // that were destroyed when new ones took their place.
        headless = HeadlessServices{};
    } else {
        headless.app->setKind(platformKind(*def_.settings));
    }
    // What game code reaches through the engine: the platform bundle, the saved data and
    // the settings.
    engine_.provide<Platform>(&platform);
    engine_.provide<PrefStore>(def_.prefs);
    engine_.provide<Settings>(def_.settings);
    // The engine gets the address of a member, which is why the destructor removes it again.
    engine_.addSystem(&flush_);
    engine_.addScene(0, def_.scene);
}

Session::~Session() {
    // The services' workers post into the engine's main-thread queue: they stop while it is
    // still there. The services themselves outlive the engine, for the scene's teardown.
    platform_->platform.stopWorkers();
    engine_.removeSystem(&flush_);
    // Catches what was changed after the last frame's end, since onFrameEnd no longer runs.
    def_.prefs->flush();
}

// Null with desktop services, where there are no scriptable ones to hand out.
const HeadlessServices* Session::headless() const {
    return def_.desktopServices ? nullptr : &platform_->headless;
}

// On a missing service this only logs and returns: no scene is loaded and the caller gets no
// status.
void Session::start() {
    // Every game behaviour reaches its services through the engine: a missing one stops
    // the start here, by name, instead of a null pointer somewhere in the first frame.
    if (std::string missing = game::missingServices(engine_); !missing.empty()) {
        log::error("Not starting the game: the engine lacks the services " + missing);
        return;
    }
    engine_.loadSceneNow(0);
}

driver::World Session::world() {
    driver::World world;
    world.engine = &engine_;
    world.prefs = def_.prefs;
    world.platform = headless();
    world.audio = probe_.get();
    // Assets are searched before templates, so an asset hides a template of the same name. Null
    // when neither has it.
    world.findAsset = [scene = def_.scene](std::string_view name) -> const Asset* {
        if (const Asset* asset = scene->findAsset(name)) return asset;
        return scene->findTemplate(name);
    };
    return world;
}

driver::Hooks Session::hooks() {
    driver::Hooks hooks;
    hooks.start = [this] { start(); };
    // The UI and the renderer get the same size together, so that pointer positions match what is
    // drawn; the stored copy sets the size of screenshots.
    hooks.screen = [this](int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
        ui_.setScreenSize(width, height);
        render_.setScreenSize(width, height);
    };
    hooks.control = [this](const std::string& path, driver::ControlAction action,
                           std::string& error) {
        GameObject* control = engine_.findObject(path);
        if (!control) {
            error = objectProblem(engine_, path);
            return false;
        }
        // The last branch takes whatever is neither Tap nor Press, so a new action would act as a
        // release until it gets its own case.
        PointerResult result = action == driver::ControlAction::Tap     ? ui_.tap(*control)
                               : action == driver::ControlAction::Press ? ui_.press(*control)
                                                                        : ui_.release(*control);
        if (result.ok()) return true;
        // A failed result may carry no reason, so a general one is given to keep the error from
        // being empty.
        error =
            result.problem.empty() ? path + ": the pointer events were not posted" : result.problem;
        return false;
    };
    // Takes raw screen positions and looks up no object, so it reports success whatever lies under
    // the pointer. Up needs no position.
    hooks.pointer = [this](driver::PointerPhase phase, float x, float y, std::string&) {
        switch (phase) {
            case driver::PointerPhase::Down:
                ui_.pointerDown({x, y});
                break;
            case driver::PointerPhase::Move:
                ui_.pointerMove({x, y});
                break;
            case driver::PointerPhase::Up:
                ui_.pointerUp();
                break;
        }
        return true;
    };
    hooks.key = [this](const std::string& name, bool down, std::string& error) {
        // The name is resolved before the UI is touched, so an unknown key sends no event.
        std::optional<Key> key = keyFromName(name);
        if (!key) {
            error = "no key '" + name + "'";
            return false;
        }
        down ? ui_.keyDown(*key) : ui_.keyUp(*key);
        return true;
    };
    // Uses the size last set through the screen hook. The detailed reason goes to the log, and the
    // error only names the file.
    hooks.screenshot = [this](const std::string& file, std::string& error) {
        if (saveScreenshot(engine_, file, screenWidth_, screenHeight_)) return true;
        error = file + " could not be drawn or written (see the error log)";
        return false;
    };
    return hooks;
}

}  // namespace rl::app
