// Templates: copies with their own internal references, made from code, from Awake
// and from template files.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "tests/engine/scene/SceneTestTypes.h"

namespace scenetest {
namespace {

// The templates name their references in two ways: "Car/Body" from the template's root and "Body"
// alone, both inside the copy, while "Garage" is an object of the scene. The Garage has two
// Probes, and the plain one must keep its exact spelling, because a later test searches for that
// text and replaces it.
const char* kGarage = R"({
  "templates": {
    "Car0": {"name": "Car", "components": [
        {"type": "Probe", "target": "Car/Body", "partner": "Body", "anchor": "Car",
         "list": ["Car/Body", "Garage"], "partners": ["Garage", "Car/Body"],
         "onDone": {"target": "Body", "operation": "Add", "argument": 2}, "spawn": "Wheel"}
      ],
      "children": [{"name": "Body", "position": [0, 1], "components": [{"type": "Partner"}]}]},
    "Wheel": {"name": "Wheel"}
  },
  "objects": [
    {"name": "Garage", "components": [{"type": "Partner", "id": 1}, {"type": "Probe"},
       {"type": "Probe", "cars": ["Wheel", "Car0", null]}]}
  ]
})";

// Makes two copies of one template and checks that each refers to its own Body, while both refer
// to the same Garage.
TEST_F(SceneTest, TemplateCopiesPointIntoThemselvesAndShareSceneReferences) {
    Engine engine;
    auto scene = load(engine, kGarage);
    ASSERT_TRUE(scene);
    const Template* car = scene->findTemplate("Car0");
    ASSERT_NE(car, nullptr);
    GameObject* garage = engine.findObject("Garage");
    // Index 1 is the Garage's second Probe, the one with "cars". The list keeps its order, and a
    // null entry keeps its place.
    EXPECT_EQ(garage->getComponents<Probe>()[1]->cars,
              (std::vector<const Template*>{scene->findTemplate("Wheel"), car, nullptr}));

    GameObject* first = engine.instantiate(*car, Vec3{10, 0, 0});
    GameObject* second = engine.instantiate(*car, Vec3{-10, 0, 0});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    for (GameObject* copy : {first, second}) {
        SCOPED_TRACE(copy->transform().position().x);
        Probe* probe = copy->getComponent<Probe>();
        // Taken through the copy's own transform, since a search by name could find the Body of
        // the other copy.
        GameObject* body = &copy->transform().child(0)->gameObject();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->awakes, 1);
        EXPECT_TRUE(probe->partnerSetBeforeAwake);
        // The copy wakes where it was asked for, not where the template stands.
        EXPECT_EQ(probe->positionInAwake, copy->transform().position());
        EXPECT_EQ(probe->target.get(), body);
        // The same name gives what the field's type asks for: the object for target, its Partner
        // for partner, and the transform for anchor.
        EXPECT_EQ(probe->partner.get(), body->getComponent<Partner>());
        EXPECT_EQ(probe->anchor.get(), &copy->transform());
        ASSERT_EQ(probe->list.size(), 2u);
        EXPECT_EQ(probe->list[0].get(), body);
        EXPECT_EQ(probe->list[1].get(), garage);
        EXPECT_EQ(probe->partners[0].get(), garage->getComponent<Partner>());
        EXPECT_EQ(probe->partners[1].get(), body->getComponent<Partner>());
        EXPECT_EQ(probe->spawn, scene->findTemplate("Wheel"));
        // Body stands 1 above its parent in the template, and both copies are placed at height 0.
        EXPECT_FLOAT_EQ(body->transform().position().y, 1);
    }
    // Runs the template's "Add" with the argument 2 on the Body of the first copy. The total of 0
    // on the second shows that the event is bound to each copy apart.
    first->getComponent<Probe>()->onDone.invoke();
    EXPECT_EQ(first->transform().child(0)->gameObject().getComponent<Partner>()->total, 2);
    EXPECT_EQ(second->transform().child(0)->gameObject().getComponent<Partner>()->total, 0);

    // The copies are independent: destroying one leaves the other whole.
    Ref<GameObject> keep(second);
    // The checks come after a whole frame, so a destruction that takes effect only as the frame
    // runs is covered too. The Ref is asserted before the raw pointer is used again.
    engine.destroy(first);
    engine.frame(1.0f / 60);
    ASSERT_TRUE(keep);
    EXPECT_TRUE(second->getComponent<Probe>()->target);
    EXPECT_TRUE(second->getComponent<Probe>()->partner);
}

// Covers a copy made under a parent, then a copy made when the scene object its template names no
// longer exists.
TEST_F(SceneTest, TemplateUnderAParentAndWithTheSceneObjectGone) {
    Engine engine;
    auto scene = load(engine, kGarage);
    ASSERT_TRUE(scene);
    GameObject* garage = engine.findObject("Garage");
    GameObject* copy = scene->findTemplate("Car0")->instantiate(engine, &garage->transform());
    EXPECT_EQ(copy->parentObject(), garage);
    EXPECT_EQ(copy->path(), "Garage/Car");

    // Takes away the only object called Garage, which the template's "list" and "partners" both
    // name.
    engine.destroy(garage);
    engine.frame(1.0f / 60);
    GameObject* orphan = scene->findTemplate("Car0")->instantiate(engine, nullptr);
    Probe* probe = orphan->getComponent<Probe>();
    // The reference that cannot be found is null but keeps its place in the list, and the
    // references inside the copy are still set.
    EXPECT_EQ(probe->list[1].get(), nullptr);
    EXPECT_EQ(probe->target.get(), &orphan->transform().child(0)->gameObject());
    EXPECT_GE(log::errorCount("template 'Car0': field 'list': nothing at 'Garage' in the scene"),
              1u);
}

TEST_F(SceneTest, TemplateInstantiatedFromAwakeOfASceneBehaviour) {
    Engine engine;
    std::string text = kGarage;
    // 17 is the length of the text searched for, so the two must change together. The Probe in
    // Car0 has more keys after its type and does not match, so the Garage's plain Probe is the one
    // that becomes a Spawner.
    text.replace(text.find(R"({"type": "Probe"})"), 17, R"({"type": "Spawner", "spawn": "Car0"})");
    auto scene = load(engine, text);
    ASSERT_TRUE(scene);
    Spawner* spawner = find<Spawner>(engine, "Garage");
    ASSERT_NE(spawner, nullptr);
    ASSERT_TRUE(spawner->made);
    // The copy came to life inside the Awake that made it, with its references set.
    EXPECT_TRUE(spawner->madeWasAwake);
    EXPECT_EQ(spawner->made->transform().position(), (Vec3{5, 0, 0}));
    Probe* probe = spawner->made->getComponent<Probe>();
    // The Garage is found even though the copy was made while the Garage's own behaviours were
    // waking.
    EXPECT_EQ(probe->list[1].get(), engine.findObject("Garage"));
    EXPECT_EQ(probe->target.get(), &spawner->made->transform().child(0)->gameObject());

    // On reload the scene builds the copy again, once.
    engine.loadSceneNow(0);
    // Counts by name over all objects, adding 1 for each match. A copy left over from the first
    // load would make it 2, and an Awake that did not run again would make it 0.
    int cars = 0;
    for (auto& object : engine.objects()) cars += object->name() == "Car";
    EXPECT_EQ(cars, 1);
}

// Gives each test a folder on disk with a "cars" folder inside, for scenes whose templates are in
// files of their own.
class TemplateFileTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("rl_scene_test_" + std::to_string(::getpid()));
        // An output stream does not create folders, so "cars" has to exist before a test writes
        // into it.
        std::filesystem::create_directories(dir_ / "cars");
    }
    // Tests in one process use the same path, so the folder is removed to keep files from reaching
    // the next test.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& relative, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the path is returned. Writing to the same name again replaces the old text.
        std::ofstream(dir_ / relative) << text;
        return (dir_ / relative).string();
    }
    std::filesystem::path dir_;
};

TEST_F(TemplateFileTest, LoadsTemplatesFromFilesBesideTheScene) {
    std::string scenePath = write("game.scene.json", R"({
      "templates": {"Car0": "@cars/car0.json"},
      "objects": [{"name": "Garage", "components": [{"type": "Probe", "spawn": "Car0"}]}]
    })");
    // The "@" path is taken from the scene's folder. The order of the two writes does not matter,
    // as nothing is read before loadSceneFile.
    write("cars/car0.json", R"({"name": "Car", "components": [
      {"type": "Probe", "target": "Car/Body", "list": ["Garage"]}],
      "children": [{"name": "Body"}]})");
    SceneParseResult parsed = loadSceneFile(scenePath);
    ASSERT_TRUE(parsed) << parsed.error.what();
    // The name is the file name without the whole ".scene.json".
    EXPECT_EQ(parsed.scene->name(), "game");
    Engine engine;
    engine.addScene(0, parsed.scene);
    engine.loadSceneNow(0);
    const Template* car = find<Probe>(engine, "Garage")->spawn;
    // A template read from a file is found by its key like one written in the scene, and fields
    // that name it get the same pointer.
    ASSERT_EQ(car, parsed.scene->findTemplate("Car0"));
    GameObject* copy = engine.instantiate(*car);
    EXPECT_EQ(copy->getComponent<Probe>()->target->name(), "Body");
    EXPECT_EQ(copy->getComponent<Probe>()->list[0].get(), engine.findObject("Garage"));
}

TEST_F(TemplateFileTest, ErrorsInATemplateFileNameThatFile) {
    std::string scenePath = write("game.scene.json", R"({
      "templates": {"Car0": "@cars/car0.json"}
    })");
    // The wrong value stands on the third line of this file, so the expected line is counted here
    // and not in the scene.
    write("cars/car0.json",
          "{\"name\": \"Car\",\n \"components\": [{\"type\": \"Probe\",\n"
          "   \"flag\": 3}]}");
    SceneParseResult parsed = loadSceneFile(scenePath);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error.file, (dir_ / "cars/car0.json").lexically_normal().generic_string());
    EXPECT_EQ(parsed.error.line, 3);
    EXPECT_EQ(parsed.error.key, "flag");
    EXPECT_EQ(parsed.error.message, "Car: field 'flag' of Probe wants a boolean");

    write("game.scene.json", R"({
      "templates": {"Car1": "@cars/missing.json"}
    })");
    parsed = loadSceneFile(scenePath);
    ASSERT_FALSE(parsed);
    // A file that cannot be read has no line to point at, so the error names the scene and the
    // line of the entry that asked for it.
    EXPECT_EQ(parsed.error.file, scenePath);
    EXPECT_EQ(parsed.error.line, 2);
    EXPECT_EQ(parsed.error.key, "Car1");
    EXPECT_EQ(parsed.error.message,
              "template 'Car1': cannot read '" +
                  (dir_ / "cars/missing.json").lexically_normal().generic_string() +
                  "': No such file or directory");
}

TEST_F(TemplateFileTest, ATemplateFilePlacesTheScenesTemplatesByInstance) {
    // As the game's cars place the wheel the scene's template describes.
    std::string scenePath = write("game.scene.json", R"({
      "templates": {"Car0": "@cars/car0.json",
                    "Wheel": {"name": "Wheel", "components": [{"type": "Probe", "count": 1}]}}
    })");
    write("cars/car0.json", R"({"name": "Car", "children": [
      {"instance": "Wheel", "name": "Back", "set": {"Probe": {"count": 2}}},
      {"instance": "Wheel", "name": "Front", "position": [1, 0]}]})");
    SceneParseResult parsed = loadSceneFile(scenePath);
    ASSERT_TRUE(parsed) << parsed.error.what();
    Engine engine;
    engine.addScene(0, parsed.scene);
    engine.loadSceneNow(0);
    GameObject* car = engine.instantiate(*parsed.scene->findTemplate("Car0"));
    ASSERT_EQ(car->transform().childCount(), 2);
    // Back takes the count of 2 from its "set", while Front keeps the 1 of the Wheel template and
    // changes only its name and position.
    EXPECT_EQ(car->transform().child(0)->gameObject().getComponent<Probe>()->count, 2);
    EXPECT_EQ(car->transform().child(1)->gameObject().getComponent<Probe>()->count, 1);
    EXPECT_EQ(car->transform().child(1)->localPosition(), (Vec3{1, 0, 0}));

    // A change the template cannot take is reported in the car's file.
    write("cars/car0.json",
          "{\"name\": \"Car\", \"children\": [\n"
          " {\"instance\": \"Wheel\", \"name\": \"Back\",\n"
          "  \"set\": {\"Probe\": {\"cuont\": 2}}}]}");
    // The key "cuont" is misspelt on purpose, to be a field that Probe does not have.
    parsed = loadSceneFile(scenePath);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error.file, (dir_ / "cars/car0.json").lexically_normal().generic_string());
    EXPECT_EQ(parsed.error.line, 3);
    EXPECT_EQ(parsed.error.key, "cuont");
    EXPECT_EQ(parsed.error.message, "Back (instance of 'Wheel'): Probe has no field 'cuont'");
}

TEST_F(TemplateFileTest, AMissingSceneFileIsAnError) {
    SceneParseResult parsed = loadSceneFile((dir_ / "nothing.json").string());
    ASSERT_FALSE(parsed);
    // With no text to point into, the message is only the path and the reason, without a line or
    // key.
    EXPECT_EQ(parsed.error.what(), (dir_ / "nothing.json").string() +
                                       ": cannot read the file: No such file or directory");
}

}  // namespace
}  // namespace scenetest
