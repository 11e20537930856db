// The game scene headless at 50 frames a second, set beside bare Box2D. Every second of
// play the game's own Box2D world is copied into a bare one (BareTwin: the same bodies,
// fixtures, joints, poses and velocities at that moment), which steps that second alone;
// the game then plays the second. So the reference holds what the game's world holds as
// the run goes on: the stretches of floor built near the car, the coins left, the segments
// recycled ahead. Frames and twin steps are CPU time of this thread.
//   idle     - the home screen: nothing moves but the scenery (cranes, clouds);
//   driving  - the car driven right along the course, no reloads;
//   bot      - the bot of scripts/bench-run: play, drive 20 s, pause 3 s, drive 14.9 s,
//              retry (a reload), over and over;
//   reload   - a reload of the game scene (destroy it, build it anew and wake it), and of the
//              same scene with 8 times the coins and obstacles (made by the scene's generator).
// Counters: frame_us (the game's frame), bare_step_us (the twin's step), ratio (the one over
// the other), box2d_step_us (Box2D's step inside the game's world, wall time: it agrees
// with the twin's when the copy is a true one). With reloads, bare_rebuild_us is what a
// bare program pays per frame to make its world anew at each retry (a twin made from the
// reloaded world and its first step), and ratio_rebuilt sets the frame beside the bare
// step and that.
// Targets: the bot's frame at most 1.25 times the bare step, driving at most 1.1 times;
// the crowded reload at most 9 times the normal one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <unistd.h>

#include "bench/BareTwin.h"
#include "bench/GameRun.h"
#include "game/flow/FollowCamera.h"

namespace {

using namespace rl;
using bench::BareTwin;
using bench::GameRun;
using bench::threadSeconds;
using game::FollowCamera;

// The game's frames, each second of them beside its bare twin's steps.
class SideBySide {
  public:
    explicit SideBySide(GameRun& run) : run_(run) {}

    // `seconds` of play in pieces of a second.
    void run(float seconds) {
        int frames = static_cast<int>(std::lround(seconds / GameRun::kFrame));
        while (frames > 0) {
            const int piece = std::min(frames, kPiece);
            twinSteps(piece);
            timed([&] { run_.frames(piece); });
            frames -= piece;
        }
    }
    // A call a player's touch would make (play, retry), timed as the game's.
    void call(const std::function<void()>& what) { timed(what); }

    void report(benchmark::State& state) const {
        const double frame = game_ / static_cast<double>(frames_);
        const double bare = bare_ / static_cast<double>(twinSteps_);
        state.counters["frame_us"] = frame * 1e6;
        state.counters["bare_step_us"] = bare * 1e6;
        state.counters["ratio"] = frame / bare;
        state.counters["box2d_step_us"] = box2d_ / static_cast<double>(frames_) * 1e6;
        if (rebuilds_ == 0) return;
        const double rebuild = rebuild_ / static_cast<double>(frames_);
        state.counters["bare_rebuild_us"] = rebuild * 1e6;
        state.counters["ratio_rebuilt"] = frame / (bare + rebuild);
    }

  private:
    static constexpr int kPiece = 50;

    void timed(const std::function<void()>& what) {
        const int loads = run_.engine.sceneLoads();
        const long framesBefore = run_.engine.time().frameCount();
        const double stepBefore = run_.physics->nativeStepSeconds();
        const double start = threadSeconds();
        what();
        game_ += threadSeconds() - start;
        box2d_ += run_.physics->nativeStepSeconds() - stepBefore;
        frames_ += run_.engine.time().frameCount() - framesBefore;
        if (run_.engine.sceneLoads() != loads) reloaded_ = true;
    }

    // A twin of the world as it stands: once it has stepped once (finding its pairs, as
    // the game's world has), `steps` steps of it are timed. After a reload the twin's
    // making and its first step are what a bare program's retry costs.
    void twinSteps(int steps) {
        const double start = threadSeconds();
        BareTwin twin(*run_.physics);
        twin.step();
        if (reloaded_) {
            rebuild_ += threadSeconds() - start;
            ++rebuilds_;
            reloaded_ = false;
        }
        bare_ += twin.secondsFor(steps);
        twinSteps_ += steps;
    }

    GameRun& run_;
    double game_ = 0, bare_ = 0, box2d_ = 0, rebuild_ = 0;
    long frames_ = 0, twinSteps_ = 0;
    int rebuilds_ = 0;
    bool reloaded_ = false;
};

void idle(benchmark::State& state) {
    GameRun run(1080, 1920, false);
    if (!run.ok) return state.SkipWithError("the game scene did not start");
    SideBySide measured(run);
    for (auto _ : state) measured.run(10);
    measured.report(state);
}
BENCHMARK(idle)->Unit(benchmark::kMillisecond)->Iterations(30);

void driving(benchmark::State& state) {
    GameRun run(1080, 1920, false);
    if (!run.ok || !run.startDriving()) return state.SkipWithError("the game scene did not start");
    run.frames(100);
    // 10 s of driving per iteration; every 60 s of driving the car starts over (not timed),
    // so that the figure stays on the first stretch of the course, where the bot drives too.
    SideBySide measured(run);
    int iterations = 0;
    for (auto _ : state) {
        measured.run(10);
        if (++iterations % 6 == 0) {
            FollowCamera::instance->ReloadGame(0);
            run.frames(2);
            run.startDriving();
        }
    }
    measured.report(state);
}
BENCHMARK(driving)->Unit(benchmark::kMillisecond)->Iterations(30);

void bot(benchmark::State& state) {
    GameRun run(1080, 1920, false);
    if (!run.ok) return state.SkipWithError("the game scene did not start");
    SideBySide measured(run);
    // One cycle of the bot: 40 s of game time ending in a reload.
    for (auto _ : state) {
        measured.call([] { FollowCamera::instance->PlayGame(); });
        measured.run(2);
        measured.call([&] { run.touch(GameRun::kRight, GameRun::Touch::Press); });
        measured.run(20);
        measured.call([&] { run.touch(GameRun::kRight, GameRun::Touch::Release); });
        measured.run(3);
        measured.call([&] { run.touch(GameRun::kRight, GameRun::Touch::Press); });
        measured.run(14.9f);
        measured.call([&] { run.touch(GameRun::kRight, GameRun::Touch::Release); });
        measured.call([] { FollowCamera::instance->ReloadGame(0); });
        measured.run(0.1f);
    }
    measured.report(state);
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
