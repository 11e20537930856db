/*
 * Provides behaviours whose fields a scene text can fill, an asset kind to refer to, and a fixture
 * that parses and loads such texts. Registration links the names used in the text to the C++
 * members, so it has to come before parsing, and SetUp sees to that. A test then calls load() with
 * its own Engine, looks objects up by path and reads the fields and counters directly.
 */
#pragma once
// Small behaviour classes and an asset kind for the scene loader's tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetKinds.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneFile.h"

namespace scenetest {

using namespace rl;

struct Icon : Asset {
    using Asset::Asset;
    float size = 0;
};

// Serves as the far end of references and calls: total shows which instance was called and with
// what, and id tells instances apart.
struct Partner : Behaviour {
    int id = 0;
    int total = 0;
    void Add(int n) { total += n; }
    void Ping() { ++total; }
};

// Has a field for each kind of value under test, from plain numbers to assets, templates,
// references and calls. A new field must also be added in registerTestTypes() before a scene can
// set it.
struct Probe : Behaviour {
    static int shared;
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vec2 v2;
    Vec3 v3;
    Color tint;
    std::vector<int> numbers;
    std::vector<Vec2> points;
    const Icon* icon = nullptr;
    std::vector<const Icon*> icons;
    const Template* spawn = nullptr;
    std::vector<const Template*> cars;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Partner> partner;
    std::vector<Ref<GameObject>> list;
    std::vector<Ref<Partner>> partners;
    Call onDone;

    // From here on the members record what happened and are not registered, so a scene text cannot
    // set them.
    int awakes = 0;
    int enables = 0;
    bool partnerSetBeforeAwake = false;
    Vec3 positionInAwake;
    void Awake() override {
        ++awakes;
        // Noted inside Awake because a check after loading could not tell whether the reference
        // was filled in before or after waking.
        partnerSetBeforeAwake = partner.get() != nullptr;
        positionInAwake = transform().position();
    }
    void OnEnable() override { ++enables; }
    void Poke() { ++count; }
};
// Being inline, the definition may sit in a header that several test sources include.
inline int Probe::shared = 0;

// Copies its template in Awake, as a run controller builds the car.
struct Spawner : Behaviour {
    const Template* spawn = nullptr;
    Ref<GameObject> made;
    bool madeWasAwake = false;
    void Awake() override {
        if (!spawn) return;
        made = engine().instantiate(*spawn, Vec3{5, 0, 0});
        Probe* probe = made->getComponent<Probe>();
        // Looks at the copy right after instantiate() returns, so it records whether the copy had
        // already woken, exactly once, by then.
        madeWasAwake = probe && probe->awakes == 1;
    }
};

// Registers once per process (adding fields again would list them twice).
inline void registerTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& r = registry();
    registerCoreTypes(r);
    r.add<Partner, Behaviour>("Partner")
        .field("id", &Partner::id)
        .operation("Add", &Partner::Add)
        .operation("Ping", &Partner::Ping);
    r.add<Probe, Behaviour>("Probe")
        .classField("shared", &Probe::shared)
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("flag", &Probe::flag)
        .field("label", &Probe::label)
        .field("v2", &Probe::v2)
        .field("v3", &Probe::v3)
        .field("tint", &Probe::tint)
        .field("numbers", &Probe::numbers)
        .field("points", &Probe::points)
        .field("icon", &Probe::icon)
        .field("icons", &Probe::icons)
        .field("spawn", &Probe::spawn)
        .field("cars", &Probe::cars)
        .field("target", &Probe::target)
        .field("anchor", &Probe::anchor)
        .field("partner", &Probe::partner)
        .field("list", &Probe::list)
        .field("partners", &Probe::partners)
        .field("onDone", &Probe::onDone)
        .operation("Poke", &Probe::Poke);
    r.add<Spawner, Behaviour>("Spawner").field("spawn", &Spawner::spawn);
    registerAssetKind("icon",
                      [](const std::string& name, const nlohmann::json& d, const AssetLookup&,
                         std::string& error) -> std::unique_ptr<Asset> {
                          auto size = d.find("size");
                          // The missing key is tested first, since the end iterator must not be
                          // dereferenced. Failure is reported by filling error and returning null.
                          if (size == d.end() || !size->is_number()) {
                              error = "'size' must be a number";
                              return nullptr;
                          }
                          auto icon = std::make_unique<Icon>(name);
                          icon->size = size->get<float>();
                          return icon;
                      });
}

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs before each test, but only the first call in the process registers anything. The
        // log is reset each time so that entries do not carry over between tests.
        registerTestTypes();
        log::setEcho(false);
        log::reset();
    }

    static std::shared_ptr<const ParsedScene> parse(const std::string& text) {
        SceneParseResult result = parseScene(text, "test.scene.json");
        // ASSERT macros return without a value and cannot be used in a function that returns one.
        // A parse error is therefore recorded here and load() checks for a null scene itself.
        EXPECT_TRUE(result) << result.error.what();
        return result.scene;
    }

    // Parses the text and loads it as scene 0 of `engine`.
    static std::shared_ptr<const ParsedScene> load(Engine& engine, const std::string& text) {
        auto scene = parse(text);
        if (!scene) return nullptr;
        engine.addScene(0, scene);
        engine.loadSceneNow(0);
        return scene;
    }

    // A missing object fails the test, but an object without a T only gives null, so callers check
    // the result before using it.
    template <class T>
    static T* find(Engine& engine, const std::string& path) {
        GameObject* object = engine.findObject(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->getComponent<T>() : nullptr;
    }
};

}  // namespace scenetest
