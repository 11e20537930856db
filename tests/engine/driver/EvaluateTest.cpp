// Reading and writing state by EXPR on a small live scene.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/driver/Evaluate.h"
#include "engine/driver/ValueText.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PrefStore.h"
#include "tests/engine/driver/Gauge.h"

namespace rl::driver {
namespace {

using test::Dial;
using test::Gauge;

// Builds a small scene: Rig holds a Gauge and a child Arm with the only Dial, and Other holds a
// second Gauge. One type is thus unique and the other ambiguous unless the singleton decides.
// Tests go through read and write, which turn each outcome, failures included, into a single
// string to compare.
class EvaluateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::registerGauges();
        log::reset();
        log::setEcho(false);
        rig = engine.createObject("Rig");
        arm = engine.createObject("Arm", &rig->transform());
        // Rig stands at the origin without rotation or scaling, so Arm's world position equals
        // this local one until a test moves Rig.
        arm->transform().setLocalPosition({2, 1, 0});
        gauge = rig->addComponent<Gauge>();
        gauge->target.reset(arm);
        // The list points at both objects so that indexing, printing and the loss of one element
        // can be tested.
        gauge->targets = {Ref<GameObject>(rig), Ref<GameObject>(arm)};
        dial = arm->addComponent<Dial>();
        other = engine.createObject("Other")->addComponent<Gauge>();
        other->label = "other";
        // Settles which of the two live gauges a bare Gauge means.
        Gauge::instance.reset(gauge);
        // A class-wide field keeps its value between tests, so it is put back here along with the
        // singleton.
        Gauge::Flag = false;
        world.engine = &engine;
        world.prefs = prefs.get();
        world.platform = &platform.headless;
    }
    void TearDown() override {
        Gauge::instance.reset();
        log::setEcho(true);
    }

    // The printed value, or "error: ..." with the message.
    std::string read(const std::string& text) {
        // Text that does not parse and text that parses but cannot be evaluated get different
        // prefixes, so a case expecting an evaluation error does not pass on a typing mistake.
        Expr e;
        std::string error;
        if (!parseExpr(text, e, error)) return "parse error: " + error;
        Value v;
        if (!evaluate(e, world, v, error)) return "error: " + error;
        return toJson(v);
    }
    std::string write(const std::string& text, const std::string& value) {
        Expr e;
        std::string error;
        if (!parseExpr(text, e, error)) return "parse error: " + error;
        // The value goes through the script tokenizer, so quotes and brackets mean what they mean
        // in a script. Only the first token is used: a text with spaces needs quotes, and an empty
        // value would make at(0) throw.
        std::vector<Token> tokens;
        std::string code;
        tokenize(value, tokens, code, error);
        Literal literal;
        if (!parseLiteral(tokens.at(0), false, literal, error)) return "literal error: " + error;
        return assign(e, literal, world, error) ? "ok" : "error: " + error;
    }

    Engine engine;
    std::unique_ptr<PrefStore> prefs = PrefStore::inMemory();
    HeadlessPlatform platform = makeHeadlessPlatform(engine.mainThread());
    World world;
    // Borrowed from the engine: once a test has destroyed an object and run a frame, its pointer
    // must not be followed.
    GameObject* rig = nullptr;
    GameObject* arm = nullptr;
    Gauge* gauge = nullptr;
    Gauge* other = nullptr;
    Dial* dial = nullptr;
};

TEST_F(EvaluateTest, ReadsPaths) {
    // A path starts at a type's live instance, or at OBJECT/Type, which also searches below the
    // object. Objects and components print as the path of their object, so Gauge.target gives
    // "Rig/Arm" while its name gives only "Arm". All three objects have a Transform, hence the
    // count of 3.
    const std::pair<const char*, const char*> cases[] = {
        {"Gauge.Flag", "false"},
        {"Gauge.count", "3"},
        {"Gauge.speed", "1.5"},
        {"Gauge.label", "\"gauge\""},
        {"Gauge", "\"Rig\""},
        {"Gauge.instance", "\"Rig\""},
        {"Gauge.offset", "[1,2,3]"},
        {"Gauge.offset.y", "2"},
        {"Gauge.tint", "[1,0,0,1]"},
        {"Gauge.tint.a", "1"},
        {"Gauge.target", "\"Rig/Arm\""},
        {"Gauge.target.name", "\"Arm\""},
        {"Gauge.target.position", "[2,1,0]"},
        {"Gauge.targets", "[\"Rig\",\"Rig/Arm\"]"},
        {"Gauge.targets[1].localPosition.x", "2"},
        {"Gauge.numbers[1]", "5"},
        {"Gauge.gameObject", "\"Rig\""},
        {"Gauge.gameObject.tag", "\"Untagged\""},
        {"Gauge.enabled", "true"},
        {"Gauge.position", "[0,0,0]"},  // a component answers its object's properties
        {"Gauge.childCount", "1"},
        {"Gauge.target.angle", "0"},  // an object answers its one Dial's field
        {"Other/Gauge.label", "\"other\""},
        {"Rig/Dial.angle", "0"},  // the first Dial on Rig or below it
        {"Rig/Arm/Transform.position", "[2,1,0]"},
        {"Rig/GameObject.child[0].name", "\"Arm\""},
        {"Rig/GameObject.child[0].child[0]", "error"},
        {"Rig/GameObject.layer", "0"},
        {"Rig/GameObject.activeSelf", "true"},
        {"Rig/GameObject.enabled", "true"},  // the Gauge's: the transform yields
        {"Dial.angle", "0"},
        {"count(Gauge)", "2"},
        {"count(Dial)", "1"},
        {"count(Transform)", "3"},
        {"count(GameObject)", "3"},
    };
    for (auto [text, want] : cases) {
        SCOPED_TRACE(text);
        std::string got = read(text);
        // The word error stands for any evaluation failure, here a child of Arm, which has none. A
        // text value would print in quotes, so the two cannot be confused.
        if (std::string(want) == "error")
            EXPECT_EQ(got.rfind("error: ", 0), 0u) << got;
        else
            EXPECT_EQ(got, want);
    }
}

TEST_F(EvaluateTest, ExplainsWhatCannotBeRead) {
    // The second Dial on Arm makes both the bare type and the field angle ambiguous, which gives
    // the first two cases; the twins do the same for an object's name.
    arm->addComponent<Dial>();
    engine.createObject("Twin");
    engine.createObject("Twin");
    const std::pair<const char*, const char*> cases[] = {
        {"Dial.angle", "2 live Dial; name one as OBJECT/Dial"},
        {"Arm/GameObject.angle", "Arm has 2 components with 'angle' (Dial, Dial)"},
        {"Twin/Transform.position", "2 objects are named 'Twin'"},
        {"Nowhere/Transform.position", "no object 'Nowhere'"},
        {"Other/Dial.angle", "no Dial on Other or below it"},
        {"Gauge.nothing", "has no field or property 'nothing'"},
        {"Gauge.count.x", "Gauge.count is a number, which has no 'x'"},
        {"Gauge.numbers[2]", "Gauge.numbers has 2 elements, no [2]"},
        {"Gauge.label[0]", "not a list"},
        {"Rig/GameObject.child[3]", "Rig has 1 children, no child[3]"},
    };
    for (auto [text, message] : cases) {
        SCOPED_TRACE(text);
        std::string got = read(text);
        // Looks for a part of the message only, since several messages carry more text around it.
        EXPECT_NE(got.find(message), std::string::npos) << got;
    }
}

TEST_F(EvaluateTest, LiveInstanceRule) {
    // The singleton field wins while it holds a live object.
    EXPECT_EQ(read("Gauge.label"), "\"gauge\"");
    // Both gauges are alive, so only the singleton can explain the change of label.
    Gauge::instance.reset(other);
    EXPECT_EQ(read("Gauge.label"), "\"other\"");
    // Empty singleton and two live ones: ambiguous; one left: that one.
    Gauge::instance.reset();
    EXPECT_NE(read("Gauge.label").find("2 live Gauge"), std::string::npos);
    // Only requests the removal, yet Rig's gauge stops counting as live at once. With the
    // singleton empty, Other's gauge is then the single one left.
    engine.destroy(rig);
    EXPECT_EQ(read("Gauge.label"), "\"other\"");  // asked to go: no longer live
    EXPECT_EQ(read("count(Gauge)"), "1");
    // The frame carries out the removal, and Arm goes with its parent, which takes the only Dial
    // along.
    engine.frame(0.02f);
    EXPECT_EQ(read("count(Dial)"), "0");
    EXPECT_EQ(read("Dial.angle"), "error: no live Dial");
    // Class-wide fields need no instance at all.
    EXPECT_EQ(read("Gauge.Flag"), "false");
}

TEST_F(EvaluateTest, ReferencesToDestroyedObjectsReadEmpty) {
    engine.destroy(arm);
    engine.frame(0.02f);
    EXPECT_EQ(read("Gauge.target"), "null");
    // An empty reference can be read as null, but going on through it is an error that names the
    // empty part of the path.
    EXPECT_EQ(read("Gauge.target.name"), "error: Gauge.target is empty (null)");
    // The dead entry keeps its place in the list, so the indexes of the others do not move.
    EXPECT_EQ(read("Gauge.targets"), "[\"Rig\",null]");
}

TEST_F(EvaluateTest, ReadsEngineAndPlatformState) {
    // Whole-number and float preferences are read by kind: coin exists only as an integer, so
    // asking for it as a float gives 0, as an absent name does.
    prefs->setInt("coin", 12);
    prefs->setFloat("vol", 0.5f);
    // Logged twice to test the count, which compares the whole message: the same text without its
    // leading dashes counts 0.
    log::info("--- Interner Available");
    log::info("--- Interner Available");
    // Comes after the info lines, but log.last still gives the info message, as errors are reached
    // through errorlog.
    log::error("no network");
    // Set before the frame so that the two clocks part: 0.1 s unscaled becomes 0.05 s of game
    // time.
    engine.time().setTimeScale(0.5f);
    engine.frame(0.1f);
    platform.headless.haptics->play(HapticKind::Warning);
    platform.headless.urls->open("https://example.org/privacy");
    const std::pair<const char*, const char*> cases[] = {
        {"pref.int.coin", "12"},
        {"pref.float.vol", "0.5"},
        {"pref.int.absent", "0"},
        {"pref.float.coin", "0"},  // the other kind reads 0
        {"time.scale", "0.5"},
        {"time.fixedDelta", "0.02"},
        {"time.game", "0.05"},
        {"time.unscaled", "0.1"},
        {"time.frame", "1"},
        {"scene.loads", "0"},
        {"log.count(\"--- Interner Available\")", "2"},
        {"log.count(\"Interner Available\")", "0"},
        {"errorlog.count(\"no network\")", "1"},
        {"log.last", "\"--- Interner Available\""},
        {"haptics.count(\"warning\")", "1"},
        {"haptics.count(\"light\")", "0"},
        {"ads.banner", "\"none\""},
        {"ads.interstitial", "\"none\""},
        {"ads.rewarded", "\"none\""},
        {"consent.shown", "0"},
        {"url.last", "\"https://example.org/privacy\""},
        {"app.quit", "false"},
    };
    for (auto [text, want] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(read(text), want);
    }
}

// Effect plays as a sound system would report them.
class FakeAudio : public AudioProbe {
  public:
    int plays() const override { return 2; }
    int plays(std::string_view clip) const override { return clip == "coin" ? 2 : 0; }
    // The order of the list is what gives the parts their names: clip, volume and pitch are read
    // as elements 0, 1 and 2. Both numbers are exact in binary, so they print without rounding.
    Value last() const override {
        return Value(ValueList{Value("coin"), Value(0.5f), Value(1.25f)});
    }
};

TEST_F(EvaluateTest, ReadsAudioWhenThereIsASoundSystem) {
    // The world has no audio probe yet, and the read must say so instead of answering with zeros.
    EXPECT_NE(read("audio.last").find("not available"), std::string::npos);
    static const FakeAudio audio;  // outlives the fixture's world
    world.audio = &audio;
    const std::pair<const char*, const char*> cases[] = {
        {"audio.plays", "2"},
        {"audio.count(\"coin\")", "2"},
        {"audio.count(\"honk\")", "0"},
        {"audio.last", "[\"coin\",0.5,1.25]"},
        {"audio.last.clip", "\"coin\""},
        {"audio.last.volume", "0.5"},
        {"audio.last.pitch", "1.25"},
    };
    for (auto [text, want] : cases) EXPECT_EQ(read(text), want) << text;
}

TEST_F(EvaluateTest, WritesFieldsAndProperties) {
    // The rows build on each other and must stay in this order. Moving Rig to x 4 puts Arm at 4 +
    // 2 = 6; with Rig's y at -1 and Arm's local position at [0,0,1], Arm is at [4,-1,1]. The last
    // row renames Rig, after which no path may start with that name. The row before it shows that
    // a Dial on an inactive object is still found.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        // set EXPR VALUE, then read EXPR2, wanting TEXT
        {"Gauge.count", "7", "Gauge.count", "7"},
        {"Gauge.speed", "2", "Gauge.speed", "2"},
        {"Gauge.label", "\"two words\"", "Gauge.label", "\"two words\""},
        {"Gauge.label", "42", "Gauge.label", "\"42\""},
        {"Gauge.offset", "[5,6]", "Gauge.offset", "[5,6,0]"},
        {"Gauge.offset.y", "9", "Gauge.offset", "[5,9,0]"},
        {"Gauge.tint", "[0,1,0]", "Gauge.tint", "[0,1,0,1]"},
        {"Gauge.tint.a", "0.5", "Gauge.tint", "[0,1,0,0.5]"},
        {"Gauge.numbers[0]", "8", "Gauge.numbers", "[8,5]"},
        {"Gauge.numbers", "[1,2,3]", "Gauge.numbers", "[1,2,3]"},
        {"Gauge.target", "Other", "Gauge.target", "\"Other\""},
        {"Gauge.target", "null", "Gauge.target", "null"},
        {"Gauge.targets", "[\"Other\",\"Rig/Arm\"]", "Gauge.targets", "[\"Other\",\"Rig/Arm\"]"},
        {"Gauge.Flag", "true", "Gauge.Flag", "true"},
        {"Rig/GameObject.position.x", "4", "Rig/Arm/Transform.position", "[6,1,0]"},
        {"Gauge.position.y", "-1", "Rig/Transform.position", "[4,-1,0]"},
        {"Rig/Arm/Transform.localPosition", "[0,0,1]", "Rig/Arm/Transform.position", "[4,-1,1]"},
        {"Rig/Transform.rotation", "90", "Rig/Transform.rotation", "90"},
        {"Rig/Transform.scale", "[2,2,1]", "Rig/Transform.scale", "[2,2,1]"},
        {"Rig/Arm/GameObject.active", "false", "Dial.gameObject.active", "false"},
        {"Rig/GameObject.name", "Base", "Gauge.gameObject.name", "\"Base\""},
    };
    for (auto [target, value, probe, want] : cases) {
        SCOPED_TRACE(std::string(target) + " " + value);
        // Stops at the first failed write, because the rows after it would read a state that was
        // never reached.
        ASSERT_EQ(write(target, value), "ok");
        EXPECT_EQ(read(probe), want);
    }
}

TEST_F(EvaluateTest, RefusesBadWrites) {
    // Three limits apply: integers must be whole, plain numbers and each part of a vector must lie
    // within -1000000 to 1000000, and colour channels within 0 to 1. Computed properties such as
    // childCount and counts such as count(Gauge) cannot be written at all.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Gauge.count", "1.5", "wants an integer"},
        {"Gauge.count", "many", "wants an integer"},
        {"Gauge.Flag", "1", "wants a boolean"},
        {"Gauge.offset", "[1]", "wants a 3D vector"},
        {"Gauge.tint", "[2,-1,0,1]", "wants a colour [r, g, b, a] with channels 0..1"},
        {"Gauge.tint.a", "2", "wants a colour channel 0..1"},
        {"Gauge.numbers", "[1,\"two\"]", "wants an integer, got 'two'"},
        {"Gauge.target", "Nowhere", "no object 'Nowhere'"},
        {"Gauge.childCount", "2", "read-only"},
        {"count(Gauge)", "2", "not a field"},
        {"Gauge.numbers[5]", "1", "no [5]"},
        // Numbers the physics cannot take: a freeze or an assertion in the step.
        {"Gauge.speed", "3.4e38", "wants a number from -1000000 to 1000000"},
        {"Gauge.speed", "-1e30", "wants a number from -1000000 to 1000000"},
        {"Gauge.offset", "[0,3e38]", "in each part"},
        {"Gauge.offset.x", "1e7", "wants a number from -1000000 to 1000000"},
        {"Rig/Transform.position", "[3.4e38,0,0]", "in each part"},
        {"Rig/Transform.scale", "[1e30,1,1]", "in each part"},
    };
    for (auto [target, value, message] : cases) {
        SCOPED_TRACE(std::string(target) + " " + value);
        std::string got = write(target, value);
        EXPECT_NE(got.find(message), std::string::npos) << got;
    }
    // A refused write changes nothing, not even in part: the list [1,"two"] fails at its second
    // element, and the first is still 4.
    EXPECT_EQ(gauge->count, 3);
    EXPECT_EQ(gauge->speed, 1.5f);
    EXPECT_EQ(read("Rig/Transform.scale"), "[1,1,1]");
    EXPECT_EQ(read("Gauge.tint"), "[1,0,0,1]");
    EXPECT_EQ(read("Gauge.numbers"), "[4,5]");
}

// Finding an operation and calling it are separate steps, so a caller can learn the argument's
// kind and convert its text before anything runs.
TEST_F(EvaluateTest, FindsOperations) {
    Expr e;
    std::string error;
    Object* target = nullptr;
    const OperationInfo* op = nullptr;
    ASSERT_TRUE(parseExpr("Other/Gauge.Bump", e, error));
    ASSERT_TRUE(findOperation(e, world, target, op, error)) << error;
    EXPECT_EQ(target, other);
    // Bump takes no argument, so an empty Value is passed. The count of the named gauge goes from
    // 3 to 4, although the singleton points at the one on Rig.
    op->call(target, Value());
    EXPECT_EQ(other->count, 4);

    // Gauge.target refers to the object Arm, and the lookup goes on from there to find Turn.
    ASSERT_TRUE(parseExpr("Gauge.target.Turn", e, error));  // through a reference
    ASSERT_TRUE(findOperation(e, world, target, op, error)) << error;
    EXPECT_EQ(op->argument, Kind::Float);

    ASSERT_TRUE(parseExpr("Gauge.Fly", e, error));
    EXPECT_FALSE(findOperation(e, world, target, op, error));
    EXPECT_NE(error.find("no operation 'Fly'"), std::string::npos) << error;
}

}  // namespace
}  // namespace rl::driver
