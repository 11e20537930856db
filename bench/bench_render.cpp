// Offscreen software rendering of a busy in-run frame: the game scene mid-run (car, egg,
// floor, obstacles, coins, exhaust smoke, the in-game UI), drawn again and again by one
// renderer as the window would. Targets: at most 4 ms median at 540 x 960 and 12 ms
// median at 1080 x 1920. Also reported: the frames of the run going on (drivingFrame),
// and the first frame of a fresh renderer, which rasterises every sprite and label it
// needs.
#include <benchmark/benchmark.h>

#include "bench/GameRun.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"

namespace {

using namespace rl;

// The game driven as a player would: play, then hold the right drive button for a few
// seconds.
struct Run : bench::GameRun {
    Run(int width, int height) : GameRun(width, height, true) {
        ok = ok && startDriving();
        frames(300);
    }
};

// Draws the run's frame again and again; when `moving`, the run goes on a frame between
// two drawings (the car moves and tilts, its wheels turn, new sprites come into view), so
// turned pictures are made as the game makes them. Only the drawing is timed.
void drawFrames(benchmark::State& state, bool moving) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Run run(width, height);
    if (!run.ok) return state.SkipWithError("the game scene did not start a run");
    OffscreenRenderer out(width, height);
    if (!out.ok()) return state.SkipWithError("no offscreen renderer");
    run.render->renderTo(out, width, height);  // the first frame rasterises
    const TextureCache& textures = out.renderer().textures();
    const int rasterised = textures.rasterizations();
    int frames = 0;
    for (auto _ : state) {
        if (moving) {
            state.PauseTiming();
            run.frames(1);
            state.ResumeTiming();
        }
        run.render->renderTo(out, width, height);
        benchmark::DoNotOptimize(out.pixel(width / 2, height / 2));
        ++frames;
    }
    // What the frames keep: texture memory, and sprites rasterised after the first frame
    // (0 for the same frame when the cache holds it whole).
    state.counters["texture_MB"] = static_cast<double>(textures.bytes()) / (1 << 20);
    state.counters[moving ? "rasterised_per_frame" : "rerasterised"] =
        moving && frames ? static_cast<double>(textures.rasterizations() - rasterised) / frames
                         : textures.rasterizations() - rasterised;
}

void busyFrame(benchmark::State& state) {
    drawFrames(state, false);
}
BENCHMARK(busyFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same run going on.
void drivingFrame(benchmark::State& state) {
    drawFrames(state, true);
}
BENCHMARK(drivingFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(500)
    ->Repetitions(3)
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
