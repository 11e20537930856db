// The game scene headless at 50 frames a second, each frame set beside a step of a bare
// Box2D world holding the same bodies, shapes and joints (BareTwin: the floor lines whole,
// the car driving), so that what the engine and the game cost around the physics shows as
// a ratio whatever the machine. Also given: the time inside Box2D's step in the game's own
// world (box2d_step_us), whose floor is built a stretch at a time near the car.
//   idle     - the home screen: nothing moves but the scenery (cranes, clouds);
//   driving  - the car driven right along the course, no reloads;
//   bot      - the bot of scripts/bench-run: play, drive 20 s, pause 3 s, drive 14.9 s,
//              retry (a reload), over and over;
//   reload   - a reload of the game scene (destroy it, build it anew and wake it), and of the
//              same scene with 8 times the coins and obstacles (made by the scene's generator).
// Targets: the bot's frame at most 1.25 times the bare step, driving at most 1.1 times;
// the crowded reload at most 9 times the normal one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "bench/BareTwin.h"
#include "bench/GameRun.h"
#include "game/flow/FollowCamera.h"

namespace {

using namespace rl;
using bench::GameRun;
using game::FollowCamera;

// A step of the bare twin of the game scene with the car driving from the start, in
// seconds: the median of five runs of 40 s of game time. Made while no other engine lives.
double bareStepSeconds() {
    static const double seconds = [] {
        GameRun run(1080, 1920, false);
        if (!run.ok || !run.startDriving()) return 0.0;
        run.frames(5);
        bench::BareTwin twin(run.engine);
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) runs.push_back(twin.secondsPerStep(2000));
        std::sort(runs.begin(), runs.end());
        return runs[2];
    }();
    return seconds;
}

// Per frame: the CPU time, Box2D's step in the game's world (wall time), and the CPU time
// over a bare twin's step.
void reportRatio(benchmark::State& state, double cpuSeconds, double stepSeconds, long frames) {
    const double frame = cpuSeconds / static_cast<double>(frames);
    state.counters["frame_us"] = frame * 1e6;
    state.counters["box2d_step_us"] = stepSeconds / static_cast<double>(frames) * 1e6;
    state.counters["bare_step_us"] = bareStepSeconds() * 1e6;
    state.counters["ratio"] = bareStepSeconds() > 0 ? frame / bareStepSeconds() : 0;
}

template <class Body>
void timedFrames(benchmark::State& state, GameRun& run, Body&& body) {
    double cpu = 0, step = 0;
    long frames = 0;
    for (auto _ : state) {
        const double stepBefore = run.physics->nativeStepSeconds();
        const long framesBefore = run.engine.time().frameCount();
        const double start = bench::threadSeconds();
        body();
        cpu += bench::threadSeconds() - start;
        step += run.physics->nativeStepSeconds() - stepBefore;
        frames += run.engine.time().frameCount() - framesBefore;
    }
    reportRatio(state, cpu, step, frames);
}

void idle(benchmark::State& state) {
    bareStepSeconds();
    GameRun run(1080, 1920, false);
    if (!run.ok) return state.SkipWithError("the game scene did not start");
    timedFrames(state, run, [&] { run.run(10); });
}
BENCHMARK(idle)->Unit(benchmark::kMillisecond)->Iterations(30);

void driving(benchmark::State& state) {
    bareStepSeconds();  // first, with no other engine alive
    GameRun run(1080, 1920, false);
    if (!run.ok || !run.startDriving()) return state.SkipWithError("the game scene did not start");
    run.frames(100);
    // 10 s of driving per iteration; every 60 s of driving the car starts over, so that the
    // figure stays on the first stretch of the course, where the bot drives too.
    int iterations = 0;
    timedFrames(state, run, [&] {
        run.run(10);
        if (++iterations % 6 == 0) {
            state.PauseTiming();
            FollowCamera::instance->ReloadGame(0);
            run.frames(2);
            run.startDriving();
            state.ResumeTiming();
        }
    });
}
BENCHMARK(driving)->Unit(benchmark::kMillisecond)->Iterations(30);

void bot(benchmark::State& state) {
    bareStepSeconds();
    GameRun run(1080, 1920, false);
    if (!run.ok) return state.SkipWithError("the game scene did not start");
    // One cycle of the bot: 40 s of game time ending in a reload.
    timedFrames(state, run, [&] {
        FollowCamera::instance->PlayGame();
        run.run(2);
        run.touch(GameRun::kRight, GameRun::Touch::Press);
        run.run(20);
        run.touch(GameRun::kRight, GameRun::Touch::Release);
        run.run(3);
        run.touch(GameRun::kRight, GameRun::Touch::Press);
        run.run(14.9f);
        run.touch(GameRun::kRight, GameRun::Touch::Release);
        FollowCamera::instance->ReloadGame(0);
        run.run(0.1f);
    });
}
BENCHMARK(bot)->Unit(benchmark::kMillisecond)->Iterations(15);

// The game scene with `density` times the coins and obstacles, written by the generator
// into a folder of its own; the normal scene for 1.
std::string sceneWithDensity(int density) {
    if (density == 1) return bench::gameScenePath();
    auto dir =
        std::filesystem::temp_directory_path() /
        ("ridgeline_bench_scene_" + std::to_string(::getpid()) + "_" + std::to_string(density));
    std::string command = "python3 '" + std::string(RL_CONTENT_DIR) +
                          "/tools/make_game_scene.py' --density " + std::to_string(density) +
                          " --out '" + dir.string() + "'";
    if (std::system(command.c_str()) != 0) return "";
    return (dir / "game.scene.json").string();
}

void reload(benchmark::State& state) {
    const std::string scene = sceneWithDensity(static_cast<int>(state.range(0)));
    if (scene.empty()) return state.SkipWithError("the generator did not write the scene");
    {
        GameRun run(1080, 1920, false, scene);
        if (!run.ok) return state.SkipWithError("the scene did not load");
        for (auto _ : state) {
            run.engine.loadSceneNow(0);
            // A frame between reloads, as in the game: Box2D takes the new shapes into its
            // broad phase in the step, and a reload right after would find them still queued.
            state.PauseTiming();
            run.frames(1);
            state.ResumeTiming();
        }
        state.counters["objects"] = static_cast<double>(run.engine.objects().size());
    }
    if (state.range(0) != 1)
        std::filesystem::remove_all(std::filesystem::path(scene).parent_path());
}
BENCHMARK(reload)
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
