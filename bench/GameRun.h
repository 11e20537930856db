#pragma once
// The game scene on headless services, as the benchmarks drive it: the app's systems (and
// the renderer when asked for), a fixed clock of 50 frames a second, and the UI's own
// pointer path for the buttons a player would touch.
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Settings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"
#include "game/GameTypes.h"

namespace rl::bench {

inline std::string gameScenePath() {
    return std::string(RL_CONTENT_DIR) + "/game/game.scene.json";
}

struct GameRun {
    static constexpr float kFrame = 1.0f / 50;
    std::unique_ptr<PrefStore> prefs = PrefStore::inMemory();
    Settings settings;
    HeadlessMixer mixer;
    std::optional<HeadlessPlatform> platform;  // outlives the engine, as the app's does
    Engine engine;
    std::optional<PhysicsWorld> physics;
    std::optional<TweenSystem> tweens;
    std::optional<UISystem> ui;
    std::optional<RenderSystem> render;
    std::optional<AudioSystem> audio;
    bool ok = false;
    // The systems are destroyed before the engine, as they ask.

    // Loads `scene` (the game scene when empty) and shows its home screen.
    GameRun(int width, int height, bool drawn, const std::string& scene = "") {
        log::setEcho(false);
        static bool registered = false;
        if (!registered) game::registerGameSceneTypes(registry());
        registered = true;
        engine.random().setSeed(1068);
        // As under the app's script driver: whatever is read between frames is settled first.
        engine.setReadersSettle(true);
        platform.emplace(makeHeadlessPlatform(engine.mainThread()));
        engine.provide<Platform>(&platform->platform);
        engine.provide<PrefStore>(prefs.get());
        engine.provide<Settings>(&settings);
        physics.emplace(engine);
        tweens.emplace(engine);
        ui.emplace(engine);
        if (drawn) render.emplace(engine);
        audio.emplace(engine, mixer);
        ui->setScreenSize(width, height);
        if (drawn) render->setScreenSize(width, height);
        SceneParseResult parsed = loadSceneFile(scene.empty() ? gameScenePath() : scene);
        if (!parsed) return;
        engine.addScene(0, parsed.scene);
        engine.loadSceneNow(0);
        frames(5);
        ok = true;
    }
    void frames(int n) {
        engine.settle();
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    void run(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    enum class Touch { Tap, Press, Release };
    bool touch(const char* path, Touch how) {
        engine.settle();
        GameObject* control = engine.findObject(path);
        if (!control) return false;
        switch (how) {
            case Touch::Tap:
                return ui->tap(*control).ok();
            case Touch::Press:
                return ui->press(*control).ok();
            case Touch::Release:
                return ui->release(*control).ok();
        }
        return false;
    }
    // Play, then hold the right drive button.
    bool startDriving() {
        if (!touch("Canvas/HomePanel/PlayButton", Touch::Tap)) return false;
        frames(150);
        return touch(kRight, Touch::Press);
    }
    static constexpr const char* kRight = "Canvas/GamePlayPanel/Controls/RightButton";
};

}  // namespace rl::bench
