// Scene loading and the idle frame: a scene of 2,000 objects with four behaviours each.
// Targets: a reload (destroy the old scene, build and awaken the new one) at most 2 ms
// median; a headless frame with nothing moving at most 0.2 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneFile.h"

namespace {

using namespace rl;

struct Tuning : Behaviour {
    int count = 0;
    float speed = 0;
    bool flag = false;
};
struct Label : Behaviour {
    std::string text;
    Vec2 offset;
    Color tint;
};
// Both references are given by name in the scene text, so loading has to resolve them. The awakes
// counter is not registered as a field; it only gives Awake some work to do on each load.
struct Link : Behaviour {
    Ref<GameObject> target;
    Ref<Transform> anchor;
    int awakes = 0;
    void Awake() override { ++awakes; }
};
struct Holder : Behaviour {
    std::vector<int> steps;
    float weight = 1;
};
struct Ticker : Behaviour {
    float elapsed = 0;
    void Update() override { elapsed += rl::time().deltaTime(); }
};

// The registry is shared by the whole process, while the benchmarks here call this on every run,
// repetitions included. The static flag lets only the first call add the types.
void registerBenchTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& r = registry();
    registerCoreTypes(r);
    r.add<Tuning, Behaviour>("Tuning")
        .field("count", &Tuning::count)
        .field("speed", &Tuning::speed)
        .field("flag", &Tuning::flag);
    r.add<Label, Behaviour>("Label")
        .field("text", &Label::text)
        .field("offset", &Label::offset)
        .field("tint", &Label::tint);
    r.add<Link, Behaviour>("Link").field("target", &Link::target).field("anchor", &Link::anchor);
    r.add<Holder, Behaviour>("Holder")
        .field("steps", &Holder::steps)
        .field("weight", &Holder::weight);
    r.add<Ticker, Behaviour>("Ticker");
    log::setEcho(false);
}

// 200 roots with 9 children each; every 50th object ticks instead of holding.
std::string benchSceneText() {
    std::string text = "{\"objects\": [\n";
    int index = 0;
    for (int root = 0; root < 200; ++root) {
        // Returns an object's JSON without its closing brace, so that the caller can add a
        // children list first: a part is closed with a brace at once, a root only after its nine
        // parts.
        auto object = [&](const std::string& name, int i) {
            // Root r has index 10r, so multiples of 50 fall only on roots: 0, 5, 10 up to 195.
            // That makes 40 Tickers and 1,960 Holders.
            std::string last = i % 50 == 0
                                   ? R"({"type": "Ticker"})"
                                   : R"({"type": "Holder", "steps": [1, 2, 3], "weight": 2})";
            // The target is the object's own root and the anchor the next one, wrapping from
            // Root199 to Root0. Links name only roots because the part names repeat under every
            // root.
            return "{\"name\": \"" + name + "\", \"position\": [" + std::to_string(i % 7) +
                   ", 1], \"components\": [" +
                   R"({"type": "Tuning", "count": 3, "speed": 1.5, "flag": true}, )" +
                   R"({"type": "Label", "text": "label", "offset": [1, 2], "tint": [1, 0.5, 0, 1]}, )" +
                   "{\"type\": \"Link\", \"target\": \"Root" + std::to_string(root) +
                   "\", \"anchor\": \"Root" + std::to_string((root + 1) % 200) + "\"}, " + last +
                   "]";
        };
        if (root) text += ",\n";
        text += object("Root" + std::to_string(root), index++) + ", \"children\": [";
        for (int c = 0; c < 9; ++c) {
            if (c) text += ", ";
            text += object("Part" + std::to_string(c), index++) + "}";
        }
        text += "]}";
    }
    return text + "\n]}";
}

std::shared_ptr<const ParsedScene> benchScene() {
    registerBenchTypes();
    // Parsed once and shared by the load benchmarks, which keeps parsing out of their timed loops.
    static auto scene = parseScene(benchSceneText(), "bench.scene.json").scene;
    return scene;
}

void BM_SceneParse(benchmark::State& state) {
    registerBenchTypes();
    std::string text = benchSceneText();
    // The parsed result is a temporary, so its destruction is timed along with the parse.
    for (auto _ : state) benchmark::DoNotOptimize(parseScene(text, "bench.scene.json"));
}
BENCHMARK(BM_SceneParse)->Unit(benchmark::kMillisecond);

void BM_SceneReload(benchmark::State& state) {
    Engine engine;
    engine.addScene(0, benchScene());
    // An untimed first load, so that every timed one has a full scene to destroy.
    engine.loadSceneNow(0);
    for (auto _ : state) engine.loadSceneNow(0);
    state.counters["objects"] = static_cast<double>(engine.objects().size());
}
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();

void BM_SceneIdleFrame(benchmark::State& state) {
    Engine engine;
    engine.addScene(0, benchScene());
    engine.loadSceneNow(0);
    engine.frame(1.0f / 60);  // Start runs here
    // Of the bench's own behaviours only the 40 Tickers have an Update, and it moves nothing.
    for (auto _ : state) engine.frame(1.0f / 60);
}
BENCHMARK(BM_SceneIdleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
