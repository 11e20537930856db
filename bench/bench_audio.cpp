// Sound synthesis at start-up: every recipe is made once when the scene file is parsed, so
// all of them together must stay within a few milliseconds. Targets, in a release build:
// the six effects together <= 1 ms, all eight recipes (with the two music loops) <= 10 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio/SoundRecipes.h"

namespace {

void BM_SynthesizeRecipe(benchmark::State& state) {
    std::string_view name = rl::soundRecipeNames()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(name));
    for (auto _ : state) benchmark::DoNotOptimize(rl::synthesizeSound(name));
}
BENCHMARK(BM_SynthesizeRecipe)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void BM_SynthesizeAll(benchmark::State& state) {
    for (auto _ : state)
        for (std::string_view name : rl::soundRecipeNames())
            benchmark::DoNotOptimize(rl::synthesizeSound(name));
}
BENCHMARK(BM_SynthesizeAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
