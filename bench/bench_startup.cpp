// The parts of loading the game scene at start: the JSON parse, the compile into the steps
// that build it, the two together from the file, and reading back the compiled form kept
// between starts instead. The start-up targets themselves are whole-process figures, in
// scripts/bench-run (headless) and scripts/bench-window (windowed).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/GameRun.h"
#include "engine/core/TextFile.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/SceneCache.h"
#include "engine/scene/SceneCompiler.h"

namespace {

using namespace rl;

void registerOnce() {
    static bool done = [] {
        log::setEcho(false);
        game::registerGameSceneTypes(registry());
        return true;
    }();
    (void)done;
}

std::string sceneText() {
    std::string text, problem;
    readInputFile(bench::gameScenePath(), text, problem);
    return text;
}

void json_parse(benchmark::State& state) {
    const std::string text = sceneText();
    for (auto _ : state) {
        scene::JsonDocument doc;
        SceneError error;
        benchmark::DoNotOptimize(scene::parseJson(text, bench::gameScenePath(), doc, error));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(json_parse)->Unit(benchmark::kMillisecond);

// The game scene's text and its JSON, parsed once, with the game's classes registered.
struct ParsedGameScene {
    std::string text = sceneText();
    scene::JsonDocument doc;
    SceneError error;
    ParsedGameScene() {
        registerOnce();
        scene::parseJson(text, bench::gameScenePath(), doc, error);
    }
};

void compile(benchmark::State& state) {
    ParsedGameScene parsed;
    for (auto _ : state) {
        scene::CompiledScene compiled;
        benchmark::DoNotOptimize(scene::compileScene(parsed.doc, compiled, parsed.error));
    }
}
BENCHMARK(compile)->Unit(benchmark::kMillisecond);

void load_file(benchmark::State& state) {
    registerOnce();
    for (auto _ : state) benchmark::DoNotOptimize(loadSceneFile(bench::gameScenePath()));
}
BENCHMARK(load_file)->Unit(benchmark::kMillisecond);

// The compiled form of the game scene read back, as a start with the files unchanged does.
void cache_load(benchmark::State& state) {
    ParsedGameScene parsed;
    scene::CompiledScene compiled;
    scene::compileScene(parsed.doc, compiled, parsed.error);
    const std::string bytes = scene::encodeScene(parsed.doc, compiled, parsed.text);
    if (bytes.empty()) return state.SkipWithError("the scene could not be cached");
    for (auto _ : state) benchmark::DoNotOptimize(scene::decodeScene(bytes, parsed.text));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(cache_load)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
