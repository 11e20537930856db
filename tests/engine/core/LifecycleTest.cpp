/*
 * Checks the order in which the engine calls components, and how objects are woken, destroyed,
 * reparented and found. Probe components write each callback to a shared journal as
 * "label.Callback", and the tests compare that journal line by line, clearing it once setup noise
 * has passed. The usual path is to create objects, run one warm-up frame, clear the journal, act,
 * run frames and compare. Destruction is carried out by a later frame, so those tests need a frame
 * between destroy() and their checks. The last tests cover transforms and name lookup, mostly
 * without running a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "tests/engine/core/Probe.h"

namespace rl::test {
namespace {

class Lifecycle : public ::testing::Test {
  protected:
    // The tests compare whole journals from the first line on, so nothing from an earlier test may
    // be left in it.
    void SetUp() override { startCoreTest(); }
    Engine engine;
};

TEST_F(Lifecycle, FrameRunsCallbacksInDesignOrder) {
    // Outside a build scope addComponent wakes the probe before it returns, so Awake and OnEnable
    // are logged under the default label "probe", ahead of the label set on the next line.
    auto* probe = engine.createObject("A")->addComponent<Probe>();
    probe->label = "a";
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
    journal().clear();
    engine.frame(0.02f);  // one fixed step: Start comes after the fixed step of the first frame
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    journal().clear();
    engine.frame(0.02f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Overrides LateUpdate only: it must drop out of the other passes without upsetting them.
class LateOnly : public Behaviour {
  public:
    void LateUpdate() override { journal().push_back("late.LateUpdate"); }
};

TEST_F(Lifecycle, ClassesSkipOnlyTheCallbacksTheyDoNotOverride) {
    engine.createObject("A")->addComponent<Probe>()->label = "a";
    engine.createObject("L")->addComponent<LateOnly>();
    engine.createObject("B")->addComponent<Probe>()->label = "b";
    // This frame uses up the Start calls and the first frame's missing FixedUpdate, so the journal
    // below begins with an ordinary frame.
    engine.frame(0.02f);
    journal().clear();
    for (int frame = 0; frame < 2; ++frame) {
        // C arrives after one complete frame, when the passes have already settled on which
        // classes they call. A class met before must still be added to them correctly.
        if (frame == 1) engine.createObject("C")->addComponent<Probe>()->label = "c";
        engine.frame(0.02f);
    }
    EXPECT_EQ(journal(), (std::vector<std::string>{
                             "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                             "a.LateUpdate", "late.LateUpdate", "b.LateUpdate",
                             // C, made between frames (awake before its label is set), starts in
                             // its first frame and joins every pass in order.
                             "probe.Awake", "probe.OnEnable", "a.FixedUpdate", "b.FixedUpdate",
                             "c.Start", "a.Update", "b.Update", "c.Update", "a.LateUpdate",
                             "late.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
}

// Overrides that also run the base body, directly or through a class between: the base
// body is empty, so they must stay in their passes frame after frame.
class CallsBase : public Behaviour {
  public:
    void Update() override {
        Behaviour::Update();
        journal().push_back("base.Update");
    }
    void FixedUpdate() override {
        Behaviour::FixedUpdate();
        journal().push_back("base.FixedUpdate");
    }
};
class InheritsOverride : public CallsBase {
  public:
    // CallsBase has no LateUpdate, so this goes straight to the empty body in Behaviour. Update
    // and FixedUpdate are inherited, which is why their "base." lines appear twice a frame in the
    // test below.
    void LateUpdate() override {
        Behaviour::LateUpdate();
        journal().push_back("derived.LateUpdate");
    }
};

TEST_F(Lifecycle, OverridesThatCallTheBaseBodyRunEveryFrame) {
    engine.createObject("B")->addComponent<CallsBase>();
    engine.createObject("D")->addComponent<InheritsOverride>();
    engine.frame(0.02f);
    journal().clear();
    // If reaching the base body were taken as a sign that a class has no override, these
    // components would run once and then drop out. Several frames are needed to notice that.
    for (int frame = 0; frame < 3; ++frame) engine.frame(0.02f);
    std::vector<std::string> oneFrame{"base.FixedUpdate", "base.FixedUpdate", "base.Update",
                                      "base.Update", "derived.LateUpdate"};
    std::vector<std::string> expected;
    for (int frame = 0; frame < 3; ++frame)
        expected.insert(expected.end(), oneFrame.begin(), oneFrame.end());
    EXPECT_EQ(journal(), expected);
}

TEST_F(Lifecycle, BuildScopeAwakensInExecutionOrderAfterFieldsAreSet) {
    {
        // Early is created second but its class runs earlier, so waking in order of creation would
        // fail here.
        Engine::BuildScope scope(engine);
        auto* late = engine.createObject("Late")->addComponent<Probe>();
        auto* early = engine.createObject("Early")->addComponent<EarlyProbe>();
        EXPECT_TRUE(journal().empty()) << "nothing wakes while the scope is open";
        late->label = "late";
        early->label = "early";
    }
    // Each component gets Awake and OnEnable together before the next one wakes. Start and Update
    // differ: both Starts run before the first Update.
    EXPECT_EQ(journal(), (std::vector<std::string>{"early.Awake", "early.OnEnable", "late.Awake",
                                                   "late.OnEnable"}));
    journal().clear();
    engine.frame(0.01f);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"early.Start", "late.Start", "early.Update", "late.Update",
                                        "early.LateUpdate", "late.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesWhenActivatedThroughItsParent) {
    GameObject* parent = engine.createObject("Parent");
    // The parent is switched off before the child exists, so adding the probe does not wake it,
    // and neither does a frame.
    parent->setActive(false);
    GameObject* child = engine.createObject("Child", &parent->transform());
    auto* probe = child->addComponent<Probe>();
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(journal().empty());
    engine.frame(0.02f);
    EXPECT_TRUE(journal().empty());
    parent->setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
    journal().clear();
    // The probe is disabled by itself first. Switching the parent off afterwards must not send a
    // second OnDisable.
    probe->setEnabled(false);
    parent->setActive(false);
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.OnDisable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredAndRefsReadEmptyAfterwards) {
    GameObject* root = engine.createObject("Root");
    GameObject* child = engine.createObject("Child", &root->transform());
    // A Ref notices when its target goes and then reads as empty, whereas the plain pointers root
    // and child must not be used after the frame that destroys them.
    Ref<Probe> probe(child->addComponent<Probe>());
    Ref<GameObject> rootRef(root);
    engine.frame(0.02f);
    journal().clear();
    engine.destroy(root);
    EXPECT_TRUE(probe) << "still there until the end of the frame";
    engine.frame(0.02f);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(rootRef);
    // No Update line appears: once destroy() has been called, the next frame only takes the object
    // down. The child goes with its root although only the root was named.
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.OnDisable", "probe.OnDestroy"}));
    EXPECT_TRUE(engine.objects().empty());
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    GameObject* object = engine.createObject("O");
    Ref<Probe> a(object->addComponent<Probe>());
    Ref<Probe> b(object->addComponent<Probe>());
    engine.destroy(a.get());
    engine.frame(0.02f);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_EQ(object->getComponents<Probe>().size(), 1u);
}

// Destroys another object as it goes itself.
class TakesAlong : public Probe {
  public:
    Ref<GameObject> other;
    // This calls destroy() while the engine is already carrying out destructions, so the engine
    // has to accept new entries during that work. The Ref keeps the call harmless if the other
    // object went first.
    void OnDestroy() override {
        Probe::OnDestroy();
        if (other) engine().destroy(other.get());
    }
};

TEST_F(Lifecycle, DestructionIsToldInTheSceneOrderWhateverTheOrderOfTheCalls) {
    auto probe = [&](const char* name, GameObject* parent = nullptr) {
        GameObject* o = engine.createObject(name, parent ? &parent->transform() : nullptr);
        o->addComponent<Probe>()->label = name;
        return o;
    };
    GameObject* a = probe("a");
    GameObject* b = probe("b");
    // c is a child of a but is made after b. The expected order is a, b, c, so objects are told by
    // age and not parent by parent.
    probe("c", a);
    GameObject* d = probe("d");
    auto* single = d->addComponent<Probe>();
    single->label = "d2";
    GameObject* e = probe("e");
    GameObject* f = probe("f");
    auto* along = e->addComponent<TakesAlong>();
    along->label = "e2";
    along->other = f;
    engine.frame(0.02f);
    journal().clear();
    // The calls come in nearly the reverse of the expected order, so telling objects in the order
    // of the calls would fail.
    engine.destroy(e);
    engine.destroy(single);
    engine.destroy(b);
    engine.destroy(a);  // c goes with it
    engine.frame(0.02f);
    std::vector<std::string> told;
    // OnDisable lines are left out, since only the order of OnDestroy is checked here.
    for (const std::string& line : journal())
        if (line.ends_with(".OnDestroy")) told.push_back(line);
    // Single components first, then whole objects as they were made; f, destroyed by e's
    // OnDestroy, is told too.
    EXPECT_EQ(told,
              (std::vector<std::string>{"d2.OnDestroy", "a.OnDestroy", "b.OnDestroy", "c.OnDestroy",
                                        "e.OnDestroy", "e2.OnDestroy", "f.OnDestroy"}));
    ASSERT_EQ(engine.objects().size(), 1u);
    EXPECT_EQ(engine.objects()[0].get(), d);
    // d stays with its first probe; only the second one, d2, was destroyed.
    EXPECT_EQ(d->getComponents<Probe>().size(), 1u);
}

TEST_F(Lifecycle, ReparentingKeepsWorldPlacement) {
    GameObject* a = engine.createObject("A");
    a->transform().setLocalPosition({10, 5, 0});
    a->transform().setLocalRotation(90);
    a->transform().setLocalScale({2, 2, 1});
    GameObject* b = engine.createObject("B");
    b->transform().setPosition({3, 4, 1});
    b->transform().setRotation(30);
    // World placement stays, so the local values have to change: the rotation becomes 30 - 90 =
    // -60 degrees and the scale 1 / 2 = 0.5.
    b->transform().setParent(&a->transform());
    Vec3 p = b->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, 4, 1e-4);
    EXPECT_NEAR(p.z, 1, 1e-4);
    EXPECT_NEAR(b->transform().rotation(), 30, 1e-4);
    EXPECT_NEAR(b->transform().lossyScale().x, 1, 1e-5);
    // (3,4) relative to (10,5) is (-7,-1); unrotated by 90 degrees and halved: (-0.5, 3.5).
    EXPECT_NEAR(b->transform().localPosition().x, -0.5, 1e-4);
    EXPECT_NEAR(b->transform().localPosition().y, 3.5, 1e-4);
    EXPECT_EQ(a->transform().child(0), &b->transform());
    // Moving the parent carries the child.
    a->transform().setPosition({0, 0, 0});
    // With A at the origin and its rotation and scale unchanged, B's world position is just its
    // old offset from A, (-7, -1).
    EXPECT_NEAR(b->transform().position().x, -7, 1e-4);
    // No cycles.
    a->transform().setParent(&b->transform());
    // The refused call leaves A a root and logs one error.
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(log::errorCount("Transform: refused to parent A under its own child"), 1u);
}

// A change deep down marks the way to the root for every watcher; one watcher clearing its
// marks leaves the other's, so physics and the UI each see every change once.
TEST_F(Lifecycle, ChangesAreMarkedUpTheChainForEachWatcherApart) {
    using W = Transform::Watcher;
    GameObject* root = engine.createObject("Root");
    GameObject* mid = engine.createObject("Mid", &root->transform());
    GameObject* leaf = engine.createObject("Leaf", &mid->transform());
    GameObject* other = engine.createObject("Other", &root->transform());
    Transform* all[] = {&root->transform(), &mid->transform(), &leaf->transform(),
                        &other->transform()};
    // Creating and parenting may have left marks, so each transform starts from a cleared state
    // for both watchers.
    for (Transform* t : all)
        for (W w : {W::Physics, W::Layout}) t->clearSubtreeChanged(w);

    leaf->transform().setLocalPosition({1, 0, 0});
    for (W w : {W::Physics, W::Layout}) {
        EXPECT_TRUE(root->transform().subtreeChanged(w));
        EXPECT_TRUE(mid->transform().subtreeChanged(w));
        EXPECT_TRUE(leaf->transform().subtreeChanged(w));
        // Other hangs under the same root but not on the way from Leaf to it, so it stays
        // unmarked.
        EXPECT_FALSE(other->transform().subtreeChanged(w));
    }
    // Physics looks and clears its marks; the next change reaches the root for it again,
    // while the UI's marks from before are still there.
    for (Transform* t : all) t->clearSubtreeChanged(W::Physics);
    EXPECT_TRUE(mid->transform().subtreeChanged(W::Layout));
    // Leaf, Mid and Root still carry their Layout marks here. A climb that stopped at a transform
    // marked for another watcher would never reach the root for Physics.
    leaf->transform().setLocalRotation(5);
    EXPECT_TRUE(root->transform().subtreeChanged(W::Physics));
    EXPECT_TRUE(mid->transform().subtreeChanged(W::Physics));
}

// A bare name is found at any depth but must be unique: an ambiguous one gives null instead of the
// first match. A path starts at a root object and settles the ambiguity, and path() returns a
// string in that same form.
TEST_F(Lifecycle, FindObjectByUniqueNameOrPath) {
    GameObject* canvas = engine.createObject("Canvas");
    GameObject* home = engine.createObject("Home", &canvas->transform());
    GameObject* play = engine.createObject("Play", &home->transform());
    engine.createObject("Play");  // a second "Play" at the root makes the bare name ambiguous
    EXPECT_EQ(engine.findObject("Home"), home);
    EXPECT_EQ(engine.findObject("Canvas/Home/Play"), play);
    EXPECT_EQ(engine.findObject("Play"), nullptr);
    EXPECT_EQ(engine.findObject("Canvas/Nope"), nullptr);
    EXPECT_EQ(play->path(), "Canvas/Home/Play");
}

}  // namespace
}  // namespace rl::test
