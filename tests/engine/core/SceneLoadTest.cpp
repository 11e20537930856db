/*
 * Checks when a scene is built and torn down, and what outlives the change, plus access to fields
 * and operations by name through the registry. The fixture puts one scene, built by a callback, at
 * build index 0, and each test loads it at once with loadSceneNow or asks for it with loadScene,
 * which takes effect as a frame ends. Objects marked dontDestroyOnLoad carry over, so a singleton
 * and a step counter can watch several loads from outside the scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/CodeScene.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "tests/engine/core/Probe.h"

namespace rl::test {
namespace {

// A singleton that survives loads: the first instance stays, later copies remove themselves.
class Keeper : public Behaviour {
  public:
    // Static, so it outlives each test's engine; SetUp clears it, or Awake could take a Keeper of
    // an earlier test for the survivor.
    static inline Ref<Keeper> Instance;
    void Awake() override {
        if (Instance) {
            // The destroy is not immediate: this copy stays listed until its first frame ends.
            // Returning here keeps it from replacing Instance or marking itself as a survivor in
            // the meantime.
            engine().destroy(&gameObject());
            return;
        }
        Instance = this;
        engine().dontDestroyOnLoad(&gameObject());
    }
};

// Runs on every load of index 0, so a reload makes a second Keeper beside the surviving one.
void buildStage(Engine& engine) {
    engine.createObject("Keeper")->addComponent<Keeper>();
    engine.createObject("Stage")->addComponent<Probe>()->label = "stage";
}

class SceneLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        startCoreTest();
        registry().add<Keeper, Behaviour>("Keeper");
        Keeper::Instance = nullptr;
        engine.addScene(0, std::make_shared<CodeScene>(buildStage));
    }
    Engine engine;
};

TEST_F(SceneLoad, ReloadRebuildsTheSceneAndKeepsSurvivors) {
    engine.loadSceneNow(0);
    // The survivor is kept as a plain pointer to compare identity later, while the stage is held
    // by a Ref, which turns false once its object is destroyed.
    Keeper* first = Keeper::Instance.get();
    Ref<GameObject> stage(engine.findObject("Stage"));
    ASSERT_TRUE(first && stage);
    engine.frame(0.02f);

    engine.loadScene(0);
    EXPECT_TRUE(stage) << "a requested load waits for the end of the frame";
    engine.frame(0.02f);
    EXPECT_FALSE(stage);
    EXPECT_TRUE(engine.findObject("Stage"));
    EXPECT_EQ(Keeper::Instance.get(), first);
    engine.frame(0.02f);  // the copy made by the load is gone at the end of its first frame
    int keepers = 0;
    for (auto& o : engine.objects()) keepers += o->name() == "Keeper";
    EXPECT_EQ(keepers, 1);
    // Both kinds of load count: one from loadSceneNow and one from the request.
    EXPECT_EQ(engine.sceneLoads(), 2);
    EXPECT_EQ(engine.activeScene(), 0);
}

// Counts the physics steps of each frame; it lives through the loads.
class StepCounter : public Behaviour {
  public:
    int steps = 0;
    void Awake() override { engine().dontDestroyOnLoad(&gameObject()); }
    void FixedUpdate() override { ++steps; }
};

TEST_F(SceneLoad, ALoadedSceneStepsPhysicsAsTheFirstSceneDid) {
    registry().add<StepCounter, Behaviour>("StepCounter");
    auto* counter = engine.createObject("Counter")->addComponent<StepCounter>();
    engine.frame(0);                // started, so it counts from here
    const float frame = 1.0f / 60;  // steps of 0.02 s: some frames hold none
    // Six frames of 1/60 s make 0.1 s, which is five steps of 0.02 s, so one frame in six has no
    // step. Where that frame falls among the eight shows the remainder the clock began with.
    auto pattern = [&] {
        std::vector<int> perFrame;
        for (int i = 0; i < 8; ++i) {
            int before = counter->steps;
            engine.frame(frame);
            perFrame.push_back(counter->steps - before);
        }
        return perFrame;
    };
    engine.loadSceneNow(0);
    const std::vector<int> first = pattern();
    for (int leftOver : {1, 2}) {
        SCOPED_TRACE(leftOver);
        // Eight pattern frames, one extra and the loading frame make ten, no multiple of six, so a
        // remainder carried through the load would move the empty frame.
        for (int i = 0; i < leftOver; ++i) engine.frame(frame);
        engine.loadScene(0);
        engine.frame(frame);  // the load happens at the end of this frame
        EXPECT_EQ(pattern(), first) << "the old scene's part of a step is not carried over";
    }
}

TEST_F(SceneLoad, UnknownBuildIndexIsReported) {
    engine.loadScene(3);
    engine.frame(0.02f);
    EXPECT_EQ(log::errorCount("loadScene: no scene with build index 3"), 1u);
    EXPECT_EQ(engine.sceneLoads(), 0);
}

TEST_F(SceneLoad, RegistryReachesFieldsOperationsAndComponents) {
    GameObject* object = engine.createObject("O");
    auto* probe = object->addComponent<Probe>();
    const TypeInfo* type = registry().typeOf(*probe);
    ASSERT_TRUE(type);
    EXPECT_EQ(type->name, "Probe");
    ASSERT_TRUE(type->field("label")->set(probe, Value("renamed")));
    EXPECT_EQ(probe->label, "renamed");
    // Tracks hits through the test: 1.5 is refused, 4.0 is stored as 4, Add makes it 7 and the Hit
    // call below makes it 8.
    EXPECT_FALSE(type->field("hits")->set(probe, Value(1.5f)))
        << "an int field takes whole numbers";
    EXPECT_TRUE(type->field("hits")->set(probe, Value(4.0f)));
    type->operation("Add")->call(probe, Value(3));
    EXPECT_EQ(probe->hits, 7);
    EXPECT_TRUE(type->field("enabled")) << "inherited from Component";

    // A component-typed reference given an object takes that object's component.
    Ref<Probe> ref;
    ASSERT_TRUE(FieldTraits<Ref<Probe>>::fromValue(Value(static_cast<Object*>(object)), ref));
    EXPECT_EQ(ref.get(), probe);
    Ref<Transform> t;
    ASSERT_TRUE(FieldTraits<Ref<Transform>>::fromValue(Value(static_cast<Object*>(probe)), t));
    EXPECT_EQ(t.get(), &object->transform());

    // A Call holds its target and the operation's name, so the method is found through the
    // registry when it is invoked.
    Call call{Ref<Object>(probe), "Hit", {}};
    call.invoke();
    EXPECT_EQ(probe->hits, 8);
}

}  // namespace
}  // namespace rl::test
