// What the best run's ghost adds to a frame of a run: moving it to its recorded step and
// drawing it, measured against the same frame without it (software rendering, 540 x 960).
// Target: under 0.2 ms a frame (the ghost_ms counter). The argument tilts the ghost's body
// by that many degrees more than recorded, turning on slowly (a hill): the dear case, since
// the bench's stretch of road is flat. new_turn_ms is what a frame that first draws the body
// at a whole degree adds (its silhouette rasterised once).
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
    const int tilt = static_cast<int>(state.range(0));
    game::RunRecording& best = recorder->best;
    if (tilt != 0)
        for (int step = 0; step < best.steps(); ++step)  // part 0's angle, 1/100 degree
            best.poses[static_cast<std::size_t>(step * best.parts * 3 + 2)] +=
                tilt * 100 + (step % 50) * 5;
    run.frames(1);
    game::GhostCar* ghost = recorder->ghost.get();
    if (!ghost) return state.SkipWithError("no ghost was made");
    const int steps = recorder->best.steps();
    // Drawn a little behind the player's car, in view (a portrait view is under six units
    // wide): the few steps that end where it is, drawn whole under it.
    rl::GameObject* player = run.engine.findObject("Player/Body");
    if (!player) return state.SkipWithError("no player's car");
    int behind = steps - 1;
    while (behind > 0 && best.pose(behind, 0).x > player->transform().position().x) --behind;
    constexpr int kWindow = 6;
    const int near = behind > kWindow ? behind - kWindow : 0;

    rl::OffscreenRenderer out(kWidth, kHeight);
    if (!out.ok()) return state.SkipWithError("no offscreen renderer");
    ghost->follow(near);
    run.render->renderTo(out, kWidth, kHeight);  // the first frame rasterises
    // The end flag stands where the best run ended, far ahead in a real race: not drawn here.
    if (rl::GameObject* flag = run.engine.findObject("Ghost/GhostFlag")) flag->setActive(false);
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
        step = step < behind ? step + 1 : near;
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

    // A frame that first draws the body at a whole degree never drawn before (a steep hill's
    // first run), against one at a degree drawn already.
    constexpr int kFreshTurns = 10;
    Clock::duration fresh{}, known{};
    auto angle = [&]() -> std::int32_t& {
        return best.poses[static_cast<std::size_t>(near * best.parts * 3 + 2)];
    };
    for (int turn = 1; turn <= kFreshTurns; ++turn) {
        for (Clock::duration* d : {&known, &fresh}) {
            if (d == &fresh) angle() += 100 * 7;
            ghost->shownStep = -1;
            ghost->follow(near);
            const auto start = Clock::now();
            run.render->renderTo(out, kWidth, kHeight);
            *d += Clock::now() - start;
        }
    }
    state.counters["new_turn_ms"] =
        std::chrono::duration<double, std::milli>(fresh - known).count() / kFreshTurns;
}
BENCHMARK(ghostFrame)
    ->Arg(0)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
