#pragma once
// One run of the game: the engine with its systems, the platform services and the mixer,
// in the order they must be made and torn down, and what the driver needs to script it.
// The same for the headless run, a scripted run shown in a window and a person playing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/SaveNotice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/driver/Driver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"

namespace rl {
class Mixer;
class ParsedScene;
class PrefStore;
}  // namespace rl

namespace rl::app {

struct SessionDef {
    std::shared_ptr<const ParsedScene> scene;  // build index 0
    PrefStore* prefs = nullptr;                // open, outlives the session
    Settings* settings = nullptr;              // outlives the session
    std::optional<std::uint64_t> seed;
    // The sound card through OpenAL (falling back to silence) instead of the headless
    // mixer. Either way the game hears the same.
    bool sound = false;
    // The desktop's own services instead of the scriptable ones: controller rumble, web
    // requests, the cloud, reachability, the URL opener, the test ad network and the
    // consent dialog drawn in the window, and a window's app control. A session with them
    // cannot be scripted.
    bool desktopServices = false;
    std::filesystem::path contentDir;  // where a relative documents_url folder is read
};

class Session {
  public:
    explicit Session(const SessionDef& def);
    ~Session();  // the saved data is written through once more
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Engine& engine() { return engine_; }
    UISystem& ui() { return ui_; }
    RenderSystem& render() { return render_; }
    AppControl& app() { return *platform_->platform.app; }
    // The scriptable services, or nullptr with the desktop services.
    const HeadlessServices* headless() const;

    // The screen the script asked for (1080 x 1920 until it says).
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // The first scene load.
    void start();

    // What a driver scripting this session reaches, and its hooks into the session.
    driver::World world();
    driver::Hooks hooks();

  private:
    class PrefsFlush final : public EngineSystem {
      public:
        PrefsFlush(PrefStore& store, Engine& engine) : store_(store), notice_(engine) {}
        void onFrameEnd() override;

      private:
        PrefStore& store_;
        SaveNotice notice_;
    };
    class MixerProbe;

    SessionDef def_;
    // The platform and the mixer outlive the engine, so behaviours still reach them while
    // the scene is torn down (the platform's workers are stopped first, as they post into
    // the engine's queue); the systems go before the engine, as they ask.
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<MixerProbe> probe_;
    std::optional<HeadlessPlatform> platform_;
    Engine engine_;
    PhysicsWorld physics_;
    TweenSystem tweens_;
    UISystem ui_;
    RenderSystem render_;  // draws nothing by itself: the window or a screenshot asks
    AudioSystem audio_;
    PrefsFlush flush_;
    int screenWidth_ = 1080, screenHeight_ = 1920;
};

}  // namespace rl::app
