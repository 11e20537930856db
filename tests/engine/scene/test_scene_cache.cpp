// The compiled form of a scene kept between starts: it builds exactly what the files build,
// and one that is stale or damaged in any way is passed over for the files themselves.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/SceneCache.h"
#include "tests/engine/scene/SceneTestTypes.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;

// Every kind of value, references of every kind, wired calls, instances with changes, a
// path asset and a template file.
const char* kScene = R"({
  "assets": {"Star": {"kind": "icon", "size": 2.5}, "Moon": {"kind": "icon", "size": 1},
             "Hill": {"kind": "path", "step": 2, "heights": [0, 1, 0.5], "start": [10, -1]}},
  "templates": {
    "Car": "@parts/car.json",
    "Coin": {"name": "Coin", "position": [1, 1], "tag": "coin",
      "components": [{"type": "Probe", "count": 1, "label": "gold", "target": "Coin/Shine",
                      "partner": "Coin/Shine", "list": ["Bank", "Coin"], "points": "Hill"}],
      "children": [{"name": "Shine", "components": [{"type": "Partner", "id": 3}]}]}
  },
  "objects": [
    {"name": "Bank", "layer": 7, "rotation": 30, "scale": [2, 2, 1],
     "components": [{"type": "Partner", "id": 9}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Probe", "enabled": false,
      "speed": 0.1, "flag": true, "v2": [1, 2], "v3": [1, 2, 3], "tint": [0.1, 0.2, 0.3, 0.4],
      "numbers": [1, 2, 3], "icon": "Star", "icons": ["Moon", "Star"], "spawn": "Car",
      "cars": ["Car", "Coin"], "anchor": "Bank", "partners": ["Bank", "Course/Coin1/Shine"],
      "onDone": {"target": "Bank", "operation": "Add", "argument": 4}}]},
    {"name": "Course", "components": [{"type": "Probe", "list": ["./Gem*", "Bank"]}], "children": [
      {"instance": "Coin", "name": "Gem{}", "first": 2, "positions": [[0, 1], [2, 1.5]]},
      {"instance": "Coin", "name": "Coin1", "position": [5, 2],
       "set": {"Probe": {"count": 5, "target": "Bank"}},
       "override": {"Shine": {"active": false, "set": {"Partner": {"id": 7}}}}},
      {"instance": "Car", "name": "Player"}
    ]}
  ]
})";
// "Spawner" points back at the scene file's own template "Coin". "Wheel" has a target inside the
// template, its root "Car", and a partner that exists in the scene alone.
const char* kCar = R"({"name": "Car", "components": [{"type": "Spawner", "spawn": "Coin"}],
  "children": [{"name": "Wheel", "components": [{"type": "Probe", "target": "Car",
                "partner": "Course/Coin1/Shine"}]}]})";

// Object pointers print as a bare "object" and assets by name, because two separately built scenes
// hold different addresses for the same thing.
std::string dump(const Value& v) {
    std::ostringstream out;
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            // The branches need if constexpr: a plain if would compile x.x or x.r for types
            // without such members.
            if constexpr (std::is_same_v<T, std::monostate>)
                out << "none";
            else if constexpr (std::is_same_v<T, Vec2>)
                out << x.x << "," << x.y;
            else if constexpr (std::is_same_v<T, Vec3>)
                out << x.x << "," << x.y << "," << x.z;
            else if constexpr (std::is_same_v<T, Color>)
                out << x.r << "," << x.g << "," << x.b << "," << x.a;
            else if constexpr (std::is_same_v<T, Object*>)
                out << "object";
            else if constexpr (std::is_same_v<T, const Asset*>)
                out << "asset " << (x ? x->name() : "null");
            else if constexpr (std::is_same_v<T, ValueList>) {
                // Items recurse into this function and end with a semicolon, since vectors already
                // use commas: the numbers 1, 2, 3 print as "[1;2;3;]".
                out << "[";
                for (const Value& item : x) out << dump(item) << ";";
                out << "]";
            } else
                out << x;
        },
        v.data);
    return out.str();
}

// A tree step by step, every field of every step.
std::string dump(const scene::ObjectTree& t) {
    std::ostringstream out;
    out << t.label << "\n";
    // Ranges print as indices into the flat step lists, so a step that moved shows up even when
    // its own fields are equal. The cast prints "placed" as a number.
    for (const scene::ObjectStep& o : t.objects)
        out << "object " << o.name << " tag " << o.tag << " parent " << o.parent << " layer "
            << o.layer << " active " << o.active << " placed " << int(o.placed) << " at "
            << dump(o.position) << " rot " << o.rotation << " scale " << dump(o.scale)
            << " components " << o.firstComponent << ".." << o.endComponent << "\n";
    // Classes and fields go out by name rather than by pointer, which keeps a mismatch readable.
    for (const scene::ComponentStep& c : t.components)
        out << "component " << c.type->name << " enabled " << c.enabled << " values "
            << c.firstValue << ".." << c.endValue << "\n";
    for (const scene::ValueStep& v : t.values)
        out << "value " << v.field->name << " = " << dump(v.value) << "\n";
    for (const scene::LinkStep& l : t.links)
        out << "link " << l.component << " " << l.field->name << " list " << l.list << " items "
            << l.firstItem << ".." << l.endItem << "\n";
    // The target's class may be null, and then a dash stands for it; the other fields print as
    // they are.
    for (const scene::LinkItem& i : t.items)
        out << "item " << int(i.target.place) << " " << int(i.target.select) << " "
            << i.target.object << " " << i.target.component << " " << i.target.scenePath << " "
            << (i.target.type ? i.target.type->name : "-") << " " << i.target.nth << " call "
            << i.call << " " << i.operation << " " << dump(i.argument) << "\n";
    return out.str();
}

// Joins the scene's own tree, its assets, its template trees and its template files into one text,
// so a single string comparison covers them.
std::string dump(const scene::CompiledScene& s) {
    std::map<std::string, std::string> parts;  // in name order, whatever the maps' order
    // An asset counts by its name and class, not by its content; the star's size of 2.5 is checked
    // on the built scene in ASecondStartBuildsTheSameSceneFromTheCache. The prefix keeps an asset
    // and a template of one name apart in the shared map.
    for (const auto& [name, asset] : s.assets) parts["asset " + name] = typeid(*asset).name();
    for (const auto& [name, made] : s.templates) parts["template " + name] = dump(made->tree);
    std::string out = dump(s.objects);
    for (const auto& [key, text] : parts) out += key + ": " + text + "\n";
    // These stay in their stored order, so a changed order or hash makes the dumps differ.
    for (const scene::SourceFile& f : s.templateFiles)
        out += "file " + f.path + " " + std::to_string(f.hash) + "\n";
    return out;
}

// Gives a test its own folder with the scene file and its one template file, laid out so that
// "@parts/car.json" in the scene has a file to name. No cache exists at the start; a test that
// wants one writes it.
class SceneCacheTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() /
               ("ridgeline_scene_cache_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Makes both levels in one call, and has to come before the writes because ofstream
        // creates no folders.
        fs::create_directories(dir_ / "parts");
        write(scenePath(), kScene);
        write(dir_ / "parts" / "car.json", kCar);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode keeps the bytes exactly as given, with no newline translation. The stream is a
    // temporary, so the file is closed before the next statement reads it, and an existing file is
    // replaced.
    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    fs::path scenePath() const { return dir_ / "test.scene.json"; }
    std::string cachePath() const { return (dir_ / "test.scene.json.cache").string(); }

    // The scene compiled from its files, and its cached form.
    std::unique_ptr<scene::CompiledScene> compiled(std::string& cache) const {
        // The document has to live until encodeScene, which takes it along with the compiled scene
        // and the source text. The checks are EXPECT because ASSERT returns without a value and
        // cannot stand in a function that returns one.
        scene::JsonDocument doc;
        SceneError error;
        auto out = std::make_unique<scene::CompiledScene>();
        EXPECT_TRUE(scene::parseJson(kScene, scenePath().string(), doc, error));
        EXPECT_TRUE(scene::compileScene(doc, *out, error)) << error.what();
        cache = scene::encodeScene(doc, *out, kScene);
        return out;
    }

    fs::path dir_;
};

TEST_F(SceneCacheTest, TheCachedFormIsTheCompiledSceneStepForStep) {
    std::string cache;
    auto fromFiles = compiled(cache);
    ASSERT_FALSE(cache.empty());
    // Decoding takes the same text that encodeScene was given.
    auto fromCache = scene::decodeScene(cache, kScene);
    ASSERT_TRUE(fromCache);
    EXPECT_EQ(dump(*fromCache), dump(*fromFiles));
    // The scene names one template file, however many fields and instances use "Car".
    EXPECT_EQ(fromCache->templateFiles.size(), 1u);
}

TEST_F(SceneCacheTest, ASecondStartBuildsTheSameSceneFromTheCache) {
    // The folder is new, so this load finds no cache and hands back the bytes to save.
    SceneParseResult first = loadSceneFile(scenePath().string(), cachePath());
    ASSERT_TRUE(first) << first.error.what();
    ASSERT_FALSE(first.cache.empty());
    ASSERT_TRUE(saveSceneCache(cachePath(), first.cache));
    SceneParseResult second = loadSceneFile(scenePath().string(), cachePath());
    ASSERT_TRUE(second) << second.error.what();
    // An empty cache in the result is the sign that nothing needs saving, as the stored one
    // served.
    EXPECT_TRUE(second.cache.empty()) << "the cache was passed over";
    EXPECT_EQ(second.scene->name(), "test");

    // Built, the two are alike to the references and the wired calls.
    Engine engine;
    engine.addScene(0, second.scene);
    engine.loadSceneNow(0);
    auto* hidden = find<Probe>(engine, "Hidden");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->enabled());
    EXPECT_EQ(hidden->icons.size(), 2u);
    EXPECT_FLOAT_EQ(hidden->icon->size, 2.5f);
    EXPECT_EQ(hidden->spawn, second.scene->findTemplate("Car"));
    // Index 1 is the path "Course/Coin1/Shine"; index 0 is "Bank".
    EXPECT_EQ(hidden->partners[1].get(), find<Partner>(engine, "Course/Coin1/Shine"));
    hidden->onDone.invoke();
    // The wired call is Add with the argument 4, and the total shows that it ran once.
    EXPECT_EQ(find<Partner>(engine, "Bank")->total, 4);
    auto* wheel = find<Probe>(engine, "Course/Player/Wheel");
    ASSERT_TRUE(wheel);
    // The template's target "Car" means its own root, which in this copy is named "Player".
    EXPECT_EQ(wheel->target.get(), engine.findObject("Course/Player"));
    auto* spawner = find<Spawner>(engine, "Course/Player");
    EXPECT_TRUE(spawner && spawner->madeWasAwake);
    // Numbering starts at 2 and there are two positions, so the copies are Gem2 and Gem3. "Hill"
    // has three heights and so gives three points.
    EXPECT_EQ(find<Probe>(engine, "Course/Gem3")->points.size(), 3u);
}

// What may have happened to the cache or to the files since it was written.
struct StaleCase {
    const char* what;
    // A plain function pointer, which the lambdas convert to because they capture nothing; the
    // bytes and the folder therefore come in as arguments.
    void (*change)(std::string& cache, const fs::path& dir);
};

TEST_F(SceneCacheTest, AStaleOrDamagedCacheIsPassedOverForTheFiles) {
    // The cases that touch cache[8] and cache[16] rely on what encodeScene puts at those offsets,
    // so a change of its header has to be followed here.
    const StaleCase cases[] = {
        {"the scene file changed",
         [](std::string&, const fs::path& dir) {
             // The first "2.5" in the text is the star's size. The new number has the same length
             // and leaves a valid scene.
             std::string text = kScene;
             text.replace(text.find("2.5"), 3, "3.5");
             write(dir / "test.scene.json", text);
         }},
        {"a template file changed",
         [](std::string&, const fs::path& dir) {
             // Same length again, and nothing refers to "Wheel" by name, so the renamed child
             // still compiles.
             std::string text = kCar;
             text.replace(text.find("Wheel"), 5, "Whirl");
             write(dir / "parts" / "car.json", text);
         }},
        {"a template file is gone",
         [](std::string&, const fs::path& dir) { fs::remove(dir / "parts" / "car.json"); }},
        {"a byte in the middle changed",
         [](std::string& cache, const fs::path&) { cache[cache.size() / 2] ^= 0x20; }},
        {"the last byte changed", [](std::string& cache, const fs::path&) { cache.back() ^= 1; }},
        {"the layout is another",
         [](std::string& cache, const fs::path&) { cache[8] = static_cast<char>(cache[8] + 1); }},
        {"another build wrote it",
         [](std::string& cache, const fs::path&) { cache[16] = static_cast<char>(cache[16] ^ 1); }},
        {"cut short", [](std::string& cache, const fs::path&) { cache.resize(cache.size() - 9); }},
        {"longer", [](std::string& cache, const fs::path&) { cache += "x"; }},
        {"empty", [](std::string& cache, const fs::path&) { cache.clear(); }},
        {"not a cache at all", [](std::string& cache, const fs::path&) { cache = kScene; }},
    };
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written anew because the previous case may have changed or removed one.
        write(scenePath(), kScene);
        write(dir_ / "parts" / "car.json", kCar);
        SceneParseResult first = loadSceneFile(scenePath().string(), cachePath());
        ASSERT_TRUE(first);
        std::string cache = first.cache;
        c.change(cache, dir_);
        write(cachePath(), cache);
        SceneParseResult again = loadSceneFile(scenePath().string(), cachePath());
        if (!fs::exists(dir_ / "parts" / "car.json")) {
            EXPECT_FALSE(again);  // the files, not the cache, say what the scene is
            EXPECT_NE(again.error.what().find("car.json"), std::string::npos);
            // With its template file gone the scene cannot load, so the checks below for a good
            // load do not apply.
            continue;
        }
        ASSERT_TRUE(again) << again.error.what();
        // Bytes to save come back when the scene was compiled from its files.
        EXPECT_FALSE(again.cache.empty()) << "the damaged cache was used";
    }
}

TEST_F(SceneCacheTest, ACacheCutAnywhereIsRefusedWithoutReadingPastIt) {
    std::string cache;
    compiled(cache);
    ASSERT_FALSE(cache.empty());
    // Steps by one byte up to 16, then by a sixteenth more: 16, 18, 20, and from 32 on to 35. The
    // start is tried densely and the rest in few decodes; the full length is left out, as that one
    // is valid.
    for (std::size_t size = 0; size < cache.size(); size += 1 + size / 16)
        EXPECT_EQ(scene::decodeScene(std::string_view(cache).substr(0, size), kScene), nullptr)
            << size << " of " << cache.size() << " bytes";
}

TEST_F(SceneCacheTest, ABadSceneFileIsReportedWhateverTheCacheHolds) {
    SceneParseResult first = loadSceneFile(scenePath().string(), cachePath());
    ASSERT_TRUE(first);
    ASSERT_TRUE(saveSceneCache(cachePath(), first.cache));
    // The stored cache still belongs to the old text, which was good, so the error can come from
    // the new text alone.
    write(scenePath(), R"({"objects": [{"name": "A", "components": [{"type": "Nothing"}]}]})");
    SceneParseResult again = loadSceneFile(scenePath().string(), cachePath());
    EXPECT_FALSE(again);
    EXPECT_NE(again.error.what().find("unknown class 'Nothing'"), std::string::npos)
        << again.error.what();
    EXPECT_TRUE(again.cache.empty());
}

TEST_F(SceneCacheTest, ACacheThatCannotBeWrittenLeavesNothingBehind) {
    EXPECT_FALSE(saveSceneCache((dir_ / "no such folder" / "x.cache").string(), "bytes"));
    // The parent folder exists here, unlike in the line above, and it is the target itself that
    // cannot be replaced by a file.
    EXPECT_FALSE(saveSceneCache((dir_ / "parts").string(), "bytes"));  // a folder is in the way
    int files = 0;
    // Counts the direct entries of the folder, so a half-written file beside the target or a newly
    // made "no such folder" would raise the number.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 2);  // the scene file and the folder of template files
}

}  // namespace
}  // namespace scenetest
