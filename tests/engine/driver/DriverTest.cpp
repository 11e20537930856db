// The driver running whole scripts: print lines, expectation failures, until, the clock.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PrefStore.h"
#include "tests/engine/driver/Gauge.h"

namespace rl::driver {
namespace {

using test::Gauge;

// One object with a Gauge that counts its frames.
class CountingGauge : public Gauge {
  public:
    // With the count set to 0 by the scene, it equals the frames run since the load plus whatever
    // a script adds, which lets scripts check both at once.
    void Update() override { ++count; }
};

class RigScene : public SceneBlueprint {
  public:
    std::string name() const override { return "rig"; }
    void instantiate(Engine& engine) const override {
        auto* gauge = engine.createObject("Rig")->addComponent<CountingGauge>();
        // A new Gauge does not start at 0: the expression tests read 3 from one.
        gauge->count = 0;
        // Expressions that begin with Gauge look at this singleton first, so scripts reach the
        // rig's gauge without naming its object.
        Gauge::instance.reset(gauge);
    }
};

// Runs script text against a real engine and a headless platform, collecting printed lines in out
// and failures in err. The engine and both streams last for the whole test, so a second script in
// one test goes on from the state the first left.
class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::registerGauges();
        registry().add<CountingGauge, Gauge>("CountingGauge");
        log::reset();
        log::setEcho(false);
        engine.addScene(0, std::make_shared<RigScene>());
        world.engine = &engine;
        world.prefs = prefs.get();
        world.platform = &platform.headless;
        // The scene is loaded only by a script's start command, so lines before it act on an
        // engine with no scene yet.
        hooks.start = [this] { engine.loadSceneNow(0); };
        hooks.screen = [this](int w, int h) {
            screen = std::to_string(w) + "x" + std::to_string(h);
        };
    }
    void TearDown() override {
        // The singleton is static and would otherwise carry over into the next test.
        Gauge::instance.reset();
        log::setEcho(true);
    }

    // Returns the driver's result: 0 when the script went through, 1 when an expectation, an until
    // or a command failed. The driver is new for each call, while world and hooks are those of the
    // fixture at that moment.
    int run(const std::string& text) {
        Script script;
        ScriptError error;
        EXPECT_TRUE(parseScript(text, script, error)) << error.line << ": " << error.message;
        Driver driver(world, hooks, out, err);
        return driver.run(script, "test.txt");
    }

    // Must stay declared before platform, whose initialiser uses the engine's main thread; members
    // are initialised in order of declaration.
    Engine engine;
    std::unique_ptr<PrefStore> prefs = PrefStore::inMemory();
    HeadlessPlatform platform = makeHeadlessPlatform(engine.mainThread());
    World world;
    Hooks hooks;
    std::ostringstream out, err;
    std::string screen;
};

TEST_F(DriverTest, PrintsOneJsonLinePerPrint) {
    // At 50 fps a frame is 0.02 s. Two frames and Add 4 make the count 6 at 0.04 s, then run 0.1
    // adds five frames, ending at frame 7 and 0.14 s.
    EXPECT_EQ(run("fps 50\n"
                  "screen 720 1280\n"
                  "start\n"
                  "print time.frame Gauge.count\n"
                  "frames 2\n"
                  "call Gauge.Add 4\n"
                  "print Gauge.count time.game \"Rig/Transform.position\"\n"
                  "run 0.1\n"
                  "print log.count(\"a b\")\n"),
              0);
    // Every line starts with the frame and time, followed by the requested expressions in the
    // order written and under the text they were written with.
    EXPECT_EQ(out.str(),
              "{\"frame\":0,\"time\":0,\"time.frame\":0,\"Gauge.count\":0}\n"
              "{\"frame\":2,\"time\":0.04,\"Gauge.count\":6,\"time.game\":0.04,"
              "\"Rig/Transform.position\":[0,0,0]}\n"
              "{\"frame\":7,\"time\":0.14,\"log.count(\\\"a b\\\")\":0}\n");
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(screen, "720x1280");
}

TEST_F(DriverTest, FailedExpectationsAreReportedAndTheRunGoesOn) {
    // Without an fps line a frame is 1/60 s, so three frames print as 0.05 s. The last print still
    // runs after four failures, and only the result of 1 records them.
    EXPECT_EQ(run("start\n"
                  "frames 3\n"
                  "expect Gauge.count == 3\n"
                  "expect Gauge.count >= 4\n"
                  "expect Gauge.speed ~= 2±0.1\n"
                  "expect Gauge.label < 3\n"
                  "expect Dial.angle == 0\n"
                  "print Gauge.count\n"),
              1);
    EXPECT_EQ(err.str(),
              "EXPECT FAILED line 4: Gauge.count wanted >= 4, got 3\n"
              "EXPECT FAILED line 5: Gauge.speed wanted ~= 2±0.1, got 1.5\n"
              "EXPECT FAILED line 6: Gauge.label wanted < 3, got \"gauge\" ('<' compares "
              "numbers only)\n"
              "EXPECT FAILED line 7: Dial.angle wanted == 0, got error: no live Dial\n");
    EXPECT_EQ(out.str(), "{\"frame\":3,\"time\":0.05,\"Gauge.count\":3}\n");
}

TEST_F(DriverTest, UntilRunsFramesUntilTheConditionHolds) {
    // At 10 fps the count reaches 5 after five frames, or 0.5 s. The third until gets 0.5 s more,
    // five frames, and gives up at 10.
    EXPECT_EQ(run("fps 10\n"
                  "start\n"
                  "until Gauge.count >= 5 within 1\n"
                  "print time.frame\n"
                  "until Gauge.count >= 5\n"  // holds already: no frame
                  "print time.frame\n"
                  "until Gauge.count >= 100 within 0.5\n"
                  "print time.frame\n"),
              1);
    // Unlike a failed expect, a failed until ends the script.
    EXPECT_EQ(out.str(),  // nothing after the failed until
              "{\"frame\":5,\"time\":0.5,\"time.frame\":5}\n"
              "{\"frame\":5,\"time\":0.5,\"time.frame\":5}\n");
    EXPECT_EQ(err.str(), "UNTIL FAILED line 7: Gauge.count wanted >= 100 within 0.5 s, got 10\n");
}

TEST_F(DriverTest, ScriptsThePlatform) {
    // Settings come before start so that they are in place when the scene loads. Commands whose
    // effect is not checked below are covered by the result of 0, as one that could not be carried
    // out would give 1.
    EXPECT_EQ(run("pref int coin 40\n"
                  "pref float vol 0.25\n"
                  "net off\n"
                  "cloud fail\n"
                  "doc {\"Ads\": true}\n"
                  "ads fill off\n"
                  "consent required\n"
                  "consent form on\n"
                  "consent fail \"no answer\"\n"
                  "seed 9\n"
                  "start\n"
                  "push token\n"
                  "push message 1234\n"
                  "frames 1\n"
                  "expect pref.int.coin == 40\n"
                  "expect pref.float.vol == 0.25\n"),
              0)
        << err.str();
    const HeadlessServices& h = platform.headless;
    EXPECT_FALSE(h.web->online());
    EXPECT_FALSE(h.ads->fill());
    EXPECT_EQ(h.consent->status(), ConsentStatus::Required);
    EXPECT_TRUE(h.consent->isFormAvailable());
    Random seeded(9);
    // Both generators must be at their first draw, so this also shows that nothing in the script
    // used up a random number after the seed line.
    EXPECT_EQ(engine.random().next(), seeded.next());
}

TEST_F(DriverTest, CommandsThatCannotBeCarriedOutEndTheRun) {
    // A command that cannot be carried out stops the script there, so the print gives nothing. Its
    // message starts with the script's name and line, not with EXPECT FAILED.
    EXPECT_EQ(run("start\n"
                  "ad close\n"
                  "print time.frame\n"),
              1);
    EXPECT_EQ(err.str(), "test.txt:2: ad close: no full-screen ad is open\n");
    EXPECT_EQ(out.str(), "");

    err.str("");
    EXPECT_EQ(run("tap Canvas/Play\n"), 1);  // no UI hook in this test
    EXPECT_EQ(err.str(), "test.txt:1: tap/press/release: the UI is not available\n");

    err.str("");
    // This script has no start: it works on the gauge loaded by the first script of this test,
    // which the shared engine still holds.
    EXPECT_EQ(run("set Gauge.count many\n"), 1);
    EXPECT_EQ(err.str(), "test.txt:1: set Gauge.count wants an integer, got 'many'\n");

    err.str("");
    EXPECT_EQ(run("call Gauge.Add\n"), 1);
    EXPECT_EQ(err.str(), "test.txt:1: call Gauge.Add wants an integer argument\n");
}

TEST_F(DriverTest, QuitEndsTheScriptAndNoFramesRunAfterTheAppQuits) {
    // Quitting is a normal end with result 0, and the print after it is never reached.
    EXPECT_EQ(run("start\n"
                  "frames 2\n"
                  "quit\n"
                  "print time.frame\n"),
              0);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(platform.headless.app->quitRequested());
    // A quit the game asks for stops the clock, but the script can still look.
    EXPECT_EQ(run("frames 5\n"
                  "expect app.quit == true\n"
                  "print time.frame\n"),
              0);
    // Five frames were asked for, yet the clock stays at frame 2, which is 2/60 s.
    EXPECT_EQ(out.str(), "{\"frame\":2,\"time\":0.033333,\"time.frame\":2}\n");
}

TEST_F(DriverTest, SameScriptSameOutput) {
    // At the default 60 fps, 0.5 s is 30 frames and 0.25 s is 15, so the count ends at 45 + 2 =
    // 47.
    const std::string script =
        "seed 3\nstart\nrun 0.5\ncall Gauge.Add 2\nrun 0.25\nprint Gauge.count time.game\n";
    run(script);
    std::string first = out.str();
    Engine second;
    second.addScene(0, std::make_shared<RigScene>());
    // Both the world and the start hook must point at the new engine; changing one alone would
    // load the scene in one engine and run frames in the other.
    world.engine = &second;
    hooks.start = [&] { second.loadSceneNow(0); };
    out.str("");
    run(script);
    EXPECT_EQ(out.str(), first);
    EXPECT_EQ(first, "{\"frame\":45,\"time\":0.75,\"Gauge.count\":47,\"time.game\":0.75}\n");
}

}  // namespace
}  // namespace rl::driver
