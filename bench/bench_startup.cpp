// The parts of starting the game headless, on the game scene: reading its files, the JSON
// parse, compiling it into objects to build, building it, and the first frame.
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

void compile(benchmark::State& state) {
    registerOnce();
    const std::string text = sceneText();
    scene::JsonDocument doc;
    SceneError error;
    scene::parseJson(text, bench::gameScenePath(), doc, error);
    for (auto _ : state) {
        scene::CompiledScene compiled;
        benchmark::DoNotOptimize(scene::compileScene(doc, compiled, error));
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
    registerOnce();
    const std::string text = sceneText();
    scene::JsonDocument doc;
    SceneError error;
    scene::parseJson(text, bench::gameScenePath(), doc, error);
    scene::CompiledScene compiled;
    scene::compileScene(doc, compiled, error);
    const std::string bytes = scene::encodeScene(doc, compiled, text);
    if (bytes.empty()) return state.SkipWithError("the scene could not be cached");
    for (auto _ : state) benchmark::DoNotOptimize(scene::decodeScene(bytes, text));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(cache_load)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
