// What the best run's ghost adds to a frame of a run: moving it to its recorded step and
// drawing it, measured against the same frame without it (software rendering, 540 x 960).
// Target: under 0.2 ms a frame (the ghost_ms counter).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/GameRun.h"
#include "engine/render/OffscreenRenderer.h"
#include "game/flow/GhostCar.h"
#include "game/flow/RunRecorder.h"

namespace {

using Clock = std::chrono::steady_clock;

void ghostFrame(benchmark::State& state) {
    constexpr int kWidth = 540, kHeight = 960;
    rl::bench::GameRun run(kWidth, kHeight, true);
    run.ok = run.ok && run.startDriving();
    run.frames(300);
    if (!run.ok) return state.SkipWithError("the game scene did not start a run");
    game::RunRecorder* recorder = game::RunRecorder::instance.get();
    if (!recorder || recorder->run.steps() < 100)
        return state.SkipWithError("the run recorded nothing");
    // This run's recording so far becomes the best; the ghost drives it from the start.
    recorder->best = recorder->run;
    recorder->hasBest = true;
    run.frames(1);
    game::GhostCar* ghost = recorder->ghost.get();
    if (!ghost) return state.SkipWithError("no ghost was made");
    const int steps = recorder->best.steps();
    // Drawn just behind the player's car, where the camera looks.
    const int near = recorder->steps > 20 ? recorder->steps - 20 : 0;

    rl::OffscreenRenderer out(kWidth, kHeight);
    if (!out.ok()) return state.SkipWithError("no offscreen renderer");
    ghost->follow(near);
    run.render->renderTo(out, kWidth, kHeight);  // the first frame rasterises
    Clock::duration with{}, without{};
    int step = near;
    for (auto _ : state) {
        // Interleaved, so that drift of the machine's speed falls on both alike.
        ghost->gameObject().setActive(false);
        auto start = Clock::now();
        run.render->renderTo(out, kWidth, kHeight);
        without += Clock::now() - start;
        ghost->gameObject().setActive(true);
        start = Clock::now();
        step = step + 1 < steps ? step + 1 : near;
        ghost->follow(step);
        run.render->renderTo(out, kWidth, kHeight);
        with += Clock::now() - start;
        benchmark::DoNotOptimize(out.pixel(kWidth / 2, kHeight / 2));
    }
    const double n = static_cast<double>(state.iterations());
    auto ms = [n](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / n;
    };
    state.counters["with_ms"] = ms(with);
    state.counters["without_ms"] = ms(without);
    state.counters["ghost_ms"] = ms(with) - ms(without);
}
BENCHMARK(ghostFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
