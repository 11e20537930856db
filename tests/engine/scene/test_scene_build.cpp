// Building scenes from text: the tree, field values of every kind, references, reloads.
#include "tests/engine/scene/SceneTestTypes.h"

namespace scenetest {
namespace {

// World gives only two numbers for position and scale; the test expects z to become 0 for the one
// and 1 for the other.
const char* kTree = R"({
  // comments are allowed
  "objects": [
    {"name": "World", "tag": "Ground", "layer": 7, "position": [1, 2], "rotation": 30,
     "scale": [2, 3],
     "children": [
       {"name": "Left", "position": [0, 1, -2]},
       {"name": "Right", "active": false}
     ]},
    {"name": "Camera", "tag": "MainCamera"}
  ]
})";

TEST_F(SceneTest, BuildsTheTreeWithNamesTagsLayersAndPlacement) {
    Engine engine;
    load(engine, kTree);
    GameObject* world = engine.findObject("World");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->tag(), "Ground");
    EXPECT_EQ(world->layer(), 7);
    EXPECT_EQ(world->transform().localPosition(), (Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(world->transform().localRotation(), 30);
    EXPECT_EQ(world->transform().localScale(), (Vec3{2, 3, 1}));
    // Stops the test here if a child is missing, because the next lines index both. Children keep
    // the order of the text.
    ASSERT_EQ(world->transform().childCount(), 2);
    EXPECT_EQ(world->transform().child(0)->gameObject().name(), "Left");
    EXPECT_EQ(world->transform().child(1)->gameObject().name(), "Right");
    EXPECT_EQ(engine.findObject("World/Left")->transform().localPosition(), (Vec3{0, 1, -2}));
    EXPECT_FALSE(engine.findObject("World/Right")->activeSelf());
    EXPECT_EQ(engine.findObject("Camera")->tag(), "MainCamera");
    // Left names no tag and does not take "Ground" from its parent.
    EXPECT_EQ(engine.findObject("World/Left")->tag(), "Untagged");
    EXPECT_EQ(engine.findObject("Camera")->parentObject(), nullptr);
}

// One object carries two Probes, so the test also shows that each block of fields reaches its own
// component.
TEST_F(SceneTest, SetsFieldsOfEveryPlainKind) {
    Engine engine;
    load(engine, R"({
      "assets": {"Star": {"kind": "icon", "size": 2}, "Moon": {"kind": "icon", "size": 3}},
      "objects": [{"name": "P", "components": [
        {"type": "Probe", "count": 4, "speed": 2.5, "flag": true, "label": "hello",
         "v2": [1, -1], "v3": [1, 2, 3], "tint": [0.5, 0.25, 1], "numbers": [3, 1, 2],
         "icon": "Star", "icons": ["Moon", null, "Star"]},
        {"type": "Probe", "enabled": false, "speed": 6}
      ]}]
    })");
    // The components come in the order of the text, which makes probes[0] the one with all the
    // fields.
    auto probes = engine.findObject("P")->getComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    Probe& p = *probes[0];
    EXPECT_EQ(p.count, 4);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.label, "hello");
    EXPECT_EQ(p.v2, (Vec2{1, -1}));
    EXPECT_EQ(p.v3, (Vec3{1, 2, 3}));
    // The text gives three channels, and the fourth, alpha, is expected to be 1.
    EXPECT_EQ(p.tint, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(p.numbers, (std::vector<int>{3, 1, 2}));
    ASSERT_NE(p.icon, nullptr);
    EXPECT_EQ(p.icon->name(), "Star");
    EXPECT_FLOAT_EQ(p.icon->size, 2);
    ASSERT_EQ(p.icons.size(), 3u);
    EXPECT_EQ(p.icons[0]->name(), "Moon");
    // A null in the list keeps its place as an empty entry, so "Star" stays at index 2.
    EXPECT_EQ(p.icons[1], nullptr);
    // Both mentions of "Star" lead to the same Icon object, not to two equal ones.
    EXPECT_EQ(p.icons[2], p.icon);
    // The second one was disabled before the scene woke: never enabled, its field set.
    EXPECT_FALSE(probes[1]->enabled());
    EXPECT_EQ(probes[1]->enables, 0);
    EXPECT_FLOAT_EQ(probes[1]->speed, 6);
    EXPECT_EQ(p.awakes, 1);
}

// A path may end in "#Partner[1]" to pick a component by type and index, counted from 0, so on
// Right it means the one with id 3. Without an index the first is taken, id 2, and a bare path
// such as "Stage/Left" leaves the choice to the type of the field.
const char* kRefs = R"({
  "objects": [
    {"name": "Hub", "components": [
      {"type": "Probe",
       "target": "Stage/Left", "anchor": "Stage", "partner": "Stage/Right#Partner[1]",
       "list": ["Stage", null, "Loner"], "partners": ["Stage/Left", "Stage/Right#Partner"],
       "onDone": {"target": "Stage/Right#Partner[1]", "operation": "Add", "argument": 3}}
    ]},
    {"name": "Stage", "children": [
      {"name": "Left", "components": [{"type": "Partner", "id": 1}]},
      {"name": "Right", "components": [{"type": "Partner", "id": 2}, {"type": "Partner", "id": 3}]}
    ]},
    {"name": "Loner", "components": [
      {"type": "Probe", "onDone": {"target": "Stage/Left", "operation": "Ping"},
       "target": "Right", "partner": null}
    ]}
  ]
})";

TEST_F(SceneTest, ResolvesReferencesByPathNameAndComponentIndex) {
    Engine engine;
    // Hub comes first in the text but points at Stage and Loner further down, so references can
    // only be resolved once those objects exist.
    load(engine, kRefs);
    Probe* hub = find<Probe>(engine, "Hub");
    ASSERT_NE(hub, nullptr);
    GameObject* left = engine.findObject("Stage/Left");
    GameObject* right = engine.findObject("Stage/Right");
    auto rightPartners = right->getComponents<Partner>();
    EXPECT_EQ(hub->target.get(), left);
    EXPECT_EQ(hub->anchor.get(), &engine.findObject("Stage")->transform());
    EXPECT_EQ(hub->partner.get(), rightPartners[1]);
    // References must be in place before any Awake runs, as behaviours may use them there.
    EXPECT_TRUE(hub->partnerSetBeforeAwake);
    ASSERT_EQ(hub->list.size(), 3u);
    EXPECT_EQ(hub->list[0].get(), engine.findObject("Stage"));
    EXPECT_EQ(hub->list[1].get(), nullptr);
    EXPECT_EQ(hub->list[2].get(), engine.findObject("Loner"));
    ASSERT_EQ(hub->partners.size(), 2u);
    EXPECT_EQ(hub->partners[0]->id, 1);
    EXPECT_EQ(hub->partners[1]->id, 2);

    hub->onDone.invoke();
    // The call adds its argument 3 to the Partner at index 1 only; its neighbour on the same
    // object stays at 0.
    EXPECT_EQ(rightPartners[1]->total, 3);
    EXPECT_EQ(rightPartners[0]->total, 0);

    // A plain call target picks the component that has the operation.
    Probe* loner = find<Probe>(engine, "Loner");
    loner->onDone.invoke();
    EXPECT_EQ(left->getComponent<Partner>()->total, 1);
    EXPECT_EQ(loner->target.get(), right);  // a unique name anywhere in the scene
    EXPECT_EQ(loner->partner.get(), nullptr);
}

TEST_F(SceneTest, ReloadBuildsTheSameSceneAnew) {
    Engine engine;
    load(engine, kRefs);
    // A Ref turns false when its object is destroyed, so it can be asked after the reload, when a
    // plain pointer would dangle.
    Ref<GameObject> oldHub(engine.findObject("Hub"));
    std::size_t objectCount = engine.objects().size();
    engine.loadSceneNow(0);
    EXPECT_FALSE(oldHub);  // the first build is gone
    // An equal count shows that the second build replaced the first instead of being added to it.
    EXPECT_EQ(engine.objects().size(), objectCount);
    EXPECT_EQ(engine.sceneLoads(), 2);
    Probe* hub = find<Probe>(engine, "Hub");
    ASSERT_NE(hub, nullptr);
    // A count of 1 means this Probe is new: one kept from the first build would have woken twice.
    EXPECT_EQ(hub->awakes, 1);
    EXPECT_EQ(hub->partner->id, 3);
    EXPECT_EQ(hub->partner->gameObject().path(), "Stage/Right");
    EXPECT_EQ(hub->list[2].get(), engine.findObject("Loner"));
    // as<int>() gives a pointer that is null for another type. The -1 then makes the check fail
    // with a readable value instead of a crash.
    EXPECT_EQ(hub->onDone.argument.as<int>() ? *hub->onDone.argument.as<int>() : -1, 3);
}

// Button is not switched off itself; it is inactive only because its parent Panel is.
TEST_F(SceneTest, InactiveObjectsWakeOnlyWhenActivated) {
    Engine engine;
    load(engine, R"({"objects": [
      {"name": "Panel", "active": false, "children": [
        {"name": "Button", "components": [{"type": "Probe", "partner": "Panel"}]}
      ], "components": [{"type": "Partner"}]}
    ]})");
    GameObject* panel = engine.findObject("Panel");
    Probe* probe = find<Probe>(engine, "Panel/Button");
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->gameObject().activeInHierarchy());
    EXPECT_EQ(probe->awakes, 0);
    // References are resolved for sleeping objects too, so they are ready when Awake runs at last.
    EXPECT_EQ(probe->partner.get(), panel->getComponent<Partner>());
    // Activating the parent is enough to wake the Probe on the child.
    panel->setActive(true);
    EXPECT_EQ(probe->awakes, 1);
}

}  // namespace
}  // namespace scenetest
