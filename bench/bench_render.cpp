// Offscreen software rendering of a busy in-run frame: the game scene mid-run (car, egg,
// floor, obstacles, coins, exhaust smoke, the in-game UI), drawn again and again by one
// renderer as the window would. Targets: at most 4 ms median at 540 x 960 and 12 ms
// median at 1080 x 1920. Also reported: the first frame of a fresh renderer, which
// rasterises every sprite and label it needs.
#include <benchmark/benchmark.h>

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
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"
#include "game/GameTypes.h"

namespace {

using namespace rl;

void registerTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    game::registerGameSceneTypes(registry());
}

// The game on headless services, driven as a player would: play, then hold the right
// drive button for a few seconds.
struct Run {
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

    Run(int width, int height) {
        log::setEcho(false);
        registerTypes();
        engine.random().setSeed(1068);
        platform.emplace(makeHeadlessPlatform(engine.mainThread()));
        engine.provide<Platform>(&platform->platform);
        engine.provide<PrefStore>(prefs.get());
        engine.provide<Settings>(&settings);
        physics.emplace(engine);
        tweens.emplace(engine);
        ui.emplace(engine);
        render.emplace(engine);
        audio.emplace(engine, mixer);
        ui->setScreenSize(width, height);
        render->setScreenSize(width, height);
        SceneParseResult parsed =
            loadSceneFile(std::string(RL_CONTENT_DIR) + "/game/game.scene.json");
        if (!parsed) return;
        engine.addScene(0, parsed.scene);
        engine.loadSceneNow(0);
        frames(5);
        if (!press("Canvas/HomePanel/PlayButton", true)) return;
        frames(150);
        if (!press("Canvas/GamePlayPanel/Controls/RightButton", false)) return;
        frames(300);
        ok = true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 50);
    }
    bool press(const char* path, bool tap) {
        GameObject* control = engine.findObject(path);
        if (!control) return false;
        return tap ? ui->tap(*control).ok() : ui->press(*control).ok();
    }
};

void busyFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Run run(width, height);
    if (!run.ok) return state.SkipWithError("the game scene did not start a run");
    OffscreenRenderer out(width, height);
    if (!out.ok()) return state.SkipWithError("no offscreen renderer");
    run.render->renderTo(out, width, height);  // the first frame rasterises
    const TextureCache& textures = out.renderer().textures();
    const int rasterised = textures.rasterizations();
    for (auto _ : state) {
        run.render->renderTo(out, width, height);
        benchmark::DoNotOptimize(out.pixel(width / 2, height / 2));
    }
    // What the frames keep: texture memory, and sprites rasterised again after the first
    // frame (0 when the cache holds the whole frame).
    state.counters["texture_MB"] = static_cast<double>(textures.bytes()) / (1 << 20);
    state.counters["rerasterised"] = textures.rasterizations() - rasterised;
}
BENCHMARK(busyFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void firstFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Run run(width, height);
    if (!run.ok) return state.SkipWithError("the game scene did not start a run");
    for (auto _ : state) {
        OffscreenRenderer out(width, height);
        run.render->renderTo(out, width, height);
        benchmark::DoNotOptimize(out.pixel(width / 2, height / 2));
    }
}
BENCHMARK(firstFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
