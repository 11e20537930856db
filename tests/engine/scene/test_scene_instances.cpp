// Instances: objects copied from a template with changes of fields, of children by path and
// with children added; paths of points shared by the fields that use them.
#include "engine/scene/ObjectTree.h"
#include "tests/engine/scene/SceneTestTypes.h"

namespace scenetest {
namespace {

// "Coin" points into itself (its "Shine") and at the scene's "Bank".
const char* kCoins = R"({
  "assets": {"Hill": {"kind": "path", "step": 2, "heights": [0, 1, 0.5], "start": [10, -1]},
             "Line": {"kind": "path", "points": [[0, 0], [3, 4]]}},
  "templates": {
    "Coin": {"name": "Coin", "position": [1, 1], "tag": "coin",
      "components": [{"type": "Probe", "count": 1, "label": "gold", "target": "Coin/Shine",
                      "partner": "Coin/Shine", "list": ["Bank", "Coin"], "points": "Line"}],
      "children": [{"name": "Shine", "components": [{"type": "Partner", "id": 3}]},
                   {"name": "Rim"}]},
    "Row": {"name": "Row", "children": [
      {"instance": "Coin", "name": "Left"},
      {"instance": "Coin", "name": "Right", "position": [2, 0],
       "set": {"Probe": {"count": 2}}}]}
  },
  "objects": [
    {"name": "Bank", "components": [{"type": "Partner", "id": 9}]},
    {"name": "Course", "components": [{"type": "Probe", "list": ["./Gem*", "Bank"]}], "children": [
      {"instance": "Coin", "name": "Gem{}", "first": 2, "positions": [[0, 1], [2, 1.5]],
       "set": {"Probe": {"label": "gem"}}},
      {"instance": "Coin", "name": "Coin0"},
      {"instance": "Coin", "name": "Coin1", "position": [5, 2], "tag": "gem",
       "set": {"Probe": {"count": 5, "target": "Bank", "points": "Hill", "enabled": false}},
       "override": {"Shine": {"active": false, "set": {"Partner": {"id": 7}}},
                    "Rim": {"name": "Edge", "position": [0, 3]}},
       "children": [{"name": "Extra", "components": [{"type": "Probe", "target": "./Deep",
                     "list": ["Course/Coin1/Shine", "./Deep"]}],
                     "children": [{"name": "Deep"}]}]},
      {"instance": "Row"}
    ]},
    {"name": "Rock{}", "first": 4, "tag": "rock",
     "columns": ["instance", "position", "scale"], "rows": [
      ["Coin", [7, 1], [2, 3]],
      ["Row", [8, 0], [1, 1]]]},
    {"instance": "Coin", "set": {"Probe": {"label": "rock"}}, "columns": ["name", "tag"],
     "rows": [["Low", "low"], ["High", "high"]]}
  ]
})";

// What one copy of "Coin" should hold after its own changes, found by its path from the root.
struct CopyCase {
    const char* path;
    int count;
    const char* label;
    Vec3 position;  // local
};

TEST_F(SceneTest, InstancesCopyTheirTemplateWithTheirOwnChanges) {
    Engine engine;
    auto scene = load(engine, kCoins);
    ASSERT_TRUE(scene);
    GameObject* bank = engine.findObject("Bank");
    // One instance without changes, one with several, and two that sit inside an instance of
    // "Row". A position given on the instance replaces the template's and is not added to it:
    // "Right" is at 2, 0 and not at 3, 1.
    const CopyCase cases[] = {
        {"Course/Coin0", 1, "gold", {1, 1, 0}},
        {"Course/Coin1", 5, "gold", {5, 2, 0}},
        {"Course/Row/Left", 1, "gold", {1, 1, 0}},
        {"Course/Row/Right", 2, "gold", {2, 0, 0}},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* coin = engine.findObject(c.path);
        ASSERT_NE(coin, nullptr);
        Probe* probe = coin->getComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->count, c.count);
        EXPECT_EQ(probe->label, c.label);
        EXPECT_EQ(coin->transform().localPosition(), c.position);
        // "Shine" comes first among the template's children, and a copy keeps that order.
        GameObject* shine = &coin->transform().child(0)->gameObject();
        EXPECT_EQ(shine->name(), "Shine");
        // The copy's own references point into the copy, the scene's at the scene.
        EXPECT_EQ(probe->partner.get(), shine->getComponent<Partner>());
        // The list is "Bank" and "Coin". "Coin" is found inside the template and becomes the copy
        // itself, whatever the copy is called, while "Bank" is not there and is looked up in the
        // scene. The size is asserted before the indexing.
        ASSERT_EQ(probe->list.size(), 2u);
        EXPECT_EQ(probe->list[0].get(), bank);
        EXPECT_EQ(probe->list[1].get(), coin);
    }

    GameObject* plain = engine.findObject("Course/Coin0");
    GameObject* changed = engine.findObject("Course/Coin1");
    EXPECT_EQ(plain->tag(), "coin");
    EXPECT_EQ(changed->tag(), "gem");
    EXPECT_TRUE(plain->getComponent<Probe>()->enabled());
    // "enabled" is given in "set" beside the ordinary fields, though it is the component's own
    // switch.
    EXPECT_FALSE(changed->getComponent<Probe>()->enabled());
    EXPECT_EQ(plain->getComponent<Probe>()->target.get(), engine.findObject("Course/Coin0/Shine"));
    // A target set by the instance leads to the scene's object and replaces the template's
    // "Coin/Shine".
    EXPECT_EQ(changed->getComponent<Probe>()->target.get(), bank);
    EXPECT_EQ(plain->getComponent<Probe>()->points, (std::vector<Vec2>{{0, 0}, {3, 4}}));
    // "Hill" starts at 10, -1 and moves on by 2 for each height, which is added to the start's y:
    // -1 + 0, -1 + 1 and -1 + 0.5 at x 10, 12 and 14.
    EXPECT_EQ(changed->getComponent<Probe>()->points,
              (std::vector<Vec2>{{10, -1}, {12, 0}, {14, -0.5f}}));

    // Overrides by path, and the added child after the template's own.
    GameObject* shine = engine.findObject("Course/Coin1/Shine");
    EXPECT_FALSE(shine->activeSelf());
    EXPECT_EQ(shine->getComponent<Partner>()->id, 7);
    // The override changed one copy; its sibling still has the template's 3.
    EXPECT_EQ(engine.findObject("Course/Coin0/Shine")->getComponent<Partner>()->id, 3);
    // The override finds the child by its template name "Rim" and renames it, so the scene knows
    // it as "Edge". The missing z becomes 0.
    EXPECT_EQ(engine.findObject("Course/Coin1/Edge")->transform().localPosition(), (Vec3{0, 3, 0}));
    EXPECT_NE(engine.findObject("Course/Coin0/Rim"), nullptr);
    // "Shine", "Edge" and the added "Extra" make three.
    ASSERT_EQ(changed->transform().childCount(), 3);
    GameObject* extra = &changed->transform().child(2)->gameObject();
    EXPECT_EQ(extra->name(), "Extra");
    Probe* added = extra->getComponent<Probe>();
    // "./Deep" starts from the object that holds the reference, here "Extra" and not the
    // instance's root.
    EXPECT_EQ(added->target.get(), engine.findObject("Course/Coin1/Extra/Deep"));
    // An added child can also use a full scene path to reach a part of the copy it was added to.
    EXPECT_EQ(added->list[0].get(), shine);
    EXPECT_EQ(added->list[1].get(), added->target.get());
}

TEST_F(SceneTest, ARowOfInstancesNumbersItsCopiesAndAListCanNameThemAll) {
    Engine engine;
    auto scene = load(engine, kCoins);
    ASSERT_TRUE(scene);
    GameObject* course = engine.findObject("Course");
    // "Gem{}" with "first" 2 and two positions gives these names and places.
    const std::vector<std::pair<const char*, Vec3>> row{{"Gem2", {0, 1, 0}},
                                                        {"Gem3", {2, 1.5f, 0}}};
    // The copies stand where the row's entry stood among the children, ahead of "Coin0".
    ASSERT_EQ(course->transform().child(0)->gameObject().name(), "Gem2");
    std::vector<Ref<GameObject>> listed;
    for (const auto& [name, position] : row) {
        SCOPED_TRACE(name);
        GameObject* gem = engine.findObject(std::string("Course/") + name);
        ASSERT_NE(gem, nullptr);
        EXPECT_EQ(gem->transform().localPosition(), position);
        EXPECT_EQ(gem->getComponent<Probe>()->label, "gem");
        // The copies do not share a target; a gem points at its own "Shine".
        EXPECT_EQ(gem->getComponent<Probe>()->target.get(),
                  &gem->transform().child(0)->gameObject());
        listed.emplace_back(gem);
    }
    listed.emplace_back(engine.findObject("Bank"));
    // The two entries "./Gem*" and "Bank" become three references: the pattern is replaced by its
    // matches in child order, and "Bank" keeps its place after them.
    EXPECT_EQ(course->getComponent<Probe>()->list, listed);
}

TEST_F(SceneTest, ATableMakesOneInstanceARowInItsOrder) {
    Engine engine;
    auto scene = load(engine, kCoins);
    ASSERT_TRUE(scene);
    // The rows' objects stand after the objects before the table, in the rows' order, each
    // with the row's values and the table's other keys.
    std::vector<std::string> roots;
    // An object without a parent is a root; skipping the others leaves the order of the top level.
    for (const auto& o : engine.objects())
        if (!o->transform().parent()) roots.push_back(o->name());
    // "Rock{}" counts from 4 over its two rows, and the second table takes its names from the
    // "name" column.
    EXPECT_EQ(roots, (std::vector<std::string>{"Bank", "Course", "Rock4", "Rock5", "Low", "High"}));
    GameObject* coin = engine.findObject("Rock4");
    GameObject* row = engine.findObject("Rock5");
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(coin->transform().localPosition(), (Vec3{7, 1, 0}));
    // A scale of two numbers gets 1 for z, where a position gets 0, so the depth is left unscaled.
    EXPECT_EQ(coin->transform().localScale(), (Vec3{2, 3, 1}));
    EXPECT_EQ(coin->getComponent<Probe>()->label, "gold");
    EXPECT_EQ(coin->getComponent<Probe>()->target.get(), engine.findObject("Rock4/Shine"));
    // The table's "tag" applies to its rows and replaces the template's "coin".
    EXPECT_EQ(coin->tag(), "rock");
    EXPECT_EQ(row->tag(), "rock");
    EXPECT_EQ(row->transform().localPosition(), (Vec3{8, 0, 0}));
    ASSERT_EQ(row->transform().childCount(), 2);
    // The second row is a "Row", whose nested instances keep their own changes, here the count of
    // 2.
    EXPECT_EQ(engine.findObject("Rock5/Right")->getComponent<Probe>()->count, 2);
    // A table with a "name" column names its rows itself.
    EXPECT_EQ(engine.findObject("Low")->tag(), "low");
    EXPECT_EQ(engine.findObject("High")->tag(), "high");
    EXPECT_EQ(engine.findObject("High")->getComponent<Probe>()->label, "rock");
}

TEST_F(SceneTest, AnOverrideOfEveryChildChangesThemAllAlike) {
    Engine engine;
    auto scene = load(engine, R"({"templates": {
      "Hills": {"name": "Hills", "children": [
        {"name": "Left", "components": [{"type": "Partner", "id": 1}]},
        {"name": "Right", "components": [{"type": "Partner", "id": 1}],
         "children": [{"name": "Far", "components": [{"type": "Partner", "id": 1}]}]}]}},
      "objects": [{"instance": "Hills", "name": "Dusk", "override": {
        "*": {"set": {"Partner": {"id": 5}}}, "Right": {"active": false},
        "Right/*": {"set": {"Partner": {"id": 7}}}}}]})");
    ASSERT_TRUE(scene);
    const std::pair<const char*, int> ids[] = {
        {"Dusk/Left", 5}, {"Dusk/Right", 5}, {"Dusk/Right/Far", 7}};
    for (const auto& [path, id] : ids) {
        SCOPED_TRACE(path);
        GameObject* o = engine.findObject(path);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->getComponent<Partner>()->id, id);
    }
    EXPECT_TRUE(engine.findObject("Dusk/Left")->activeSelf());
    // "Right" is matched by "*" and by its own name, and both changes hold: its id is 5 and it is
    // inactive.
    EXPECT_FALSE(engine.findObject("Dusk/Right")->activeSelf());
}

TEST_F(SceneTest, ReferencesReachUpFromTheirObject) {
    Engine engine;
    auto scene = load(engine, R"({"templates": {
      "Item": {"name": "Item", "components": [{"type": "Probe", "target": "Item/Mark"}],
               "children": [{"name": "Mark"}]}},
      "objects": [{"name": "Bank", "components": [{"type": "Partner", "id": 1}], "children": [
        {"name": "Row", "children": [
          {"name": "Cell", "components": [{"type": "Probe", "target": "..", "partner": "../..#Partner",
                                           "list": ["../Cell", "../Copy/Mark", "../../Row"]}]},
          {"instance": "Item", "name": "Copy", "set": {"Probe": {"partner": "../..#Partner"}},
           "override": {"Mark": {"active": true}}}]}]}]})");
    ASSERT_TRUE(scene);
    GameObject* row = engine.findObject("Bank/Row");
    Probe* cell = find<Probe>(engine, "Bank/Row/Cell");
    Partner* bank = engine.findObject("Bank")->getComponent<Partner>();
    // One ".." leads from "Cell" to its parent "Row".
    EXPECT_EQ(cell->target.get(), row);
    EXPECT_EQ(cell->partner.get(), bank);
    // A path may go up and come down again: "../Cell" returns to the object itself, and
    // "../../Row" passes through "Bank".
    EXPECT_EQ(cell->list,
              (std::vector<Ref<GameObject>>{engine.findObject("Bank/Row/Cell"),
                                            engine.findObject("Bank/Row/Copy/Mark"), row}));
    Probe* copy = find<Probe>(engine, "Bank/Row/Copy");
    // A relative path in an instance's "set" counts from the copy's place in the scene, so two
    // steps up from "Copy" is "Bank".
    EXPECT_EQ(copy->partner.get(), bank);
    // The template's own target is untouched by the added partner.
    EXPECT_EQ(copy->target.get(), engine.findObject("Bank/Row/Copy/Mark"));
}

TEST_F(SceneTest, AnInstanceSetsItsFieldsInTheTemplatesOrder) {
    // A value the instance changes takes the template's place; one the template leaves alone
    // comes after the template's own, and an override by path wins over the instance's "set".
    Engine engine;
    auto scene = load(engine, R"({"templates": {
      "T": {"name": "T", "components": [{"type": "Probe", "count": 1, "label": "a", "flag": true}]},
      "U": {"instance": "T", "set": {"Probe": {"speed": 3, "flag": false, "count": 2}},
            "override": {"": {"set": {"Probe": {"count": 4}}}}}}})");
    ASSERT_TRUE(scene);
    // The cast gives access to the template's steps; it yields null if "U" is missing or is
    // another kind of template.
    auto* copy = dynamic_cast<const scene::TreeTemplate*>(scene->findTemplate("U"));
    ASSERT_NE(copy, nullptr);
    std::vector<std::string> fields;
    for (const scene::ValueStep& v : copy->tree.values) fields.push_back(v.field->name);
    // The template's text has count, label, flag, but its steps come as count, flag, label, and
    // that is the order an instance has to keep. "speed" is new and goes last.
    EXPECT_EQ(fields, (std::vector<std::string>{"count", "flag", "label", "speed"}));
    // The count is 1 in "T", 2 by the "set" of "U" and 4 by the override, whose empty path means
    // the root. Index 0 is the count by the order checked above.
    EXPECT_EQ(*copy->tree.values[0].value.as<int>(), 4);
}

TEST_F(SceneTest, TemplatesMadeOfInstancesCopyWholeAtRunTime) {
    Engine engine;
    auto scene = load(engine, kCoins);
    ASSERT_TRUE(scene);
    GameObject* row = engine.instantiate(*scene->findTemplate("Row"), Vec3{50, 0, 0});
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->transform().childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        GameObject* coin = &row->transform().child(i)->gameObject();
        SCOPED_TRACE(coin->name());
        Probe* probe = coin->getComponent<Probe>();
        // "Left" keeps the template's 1 and "Right" has 2, so the expected count follows from the
        // index.
        EXPECT_EQ(probe->count, i + 1);
        EXPECT_EQ(probe->target.get(), &coin->transform().child(0)->gameObject());
        // A copy made while the scene runs still finds the scene's "Bank", and its other
        // references stay within the copy.
        EXPECT_EQ(probe->list[0].get(), engine.findObject("Bank"));
        EXPECT_EQ(probe->list[1].get(), coin);
    }
    // A reload builds the same scene again.
    engine.loadSceneNow(0);
    // The objects are looked up again by path, because the reload has built new ones.
    EXPECT_EQ(engine.findObject("Course/Coin1/Shine")->getComponent<Partner>()->id, 7);
    EXPECT_EQ(engine.findObject("Course/Row/Right")->getComponent<Probe>()->count, 2);
}

}  // namespace
}  // namespace scenetest
