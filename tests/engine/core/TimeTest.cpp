/*
 * Checks that fixed steps, delayed calls and coroutines all run on scaled game time, and that
 * seeded random numbers repeat. Tests advance an engine by hand with chosen frame lengths, so no
 * real time passes and the counts are exact. Pausing or slowing the clock through its time scale
 * then shows which waits follow it.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "tests/engine/core/Probe.h"

namespace rl::test {
namespace {

class CountingSteps : public Behaviour {
  public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class Waiter : public Behaviour {
  public:
    std::vector<double> wakes;
    // Records three times: when started, after half a second of game time, and one frame later.
    // The number of entries therefore tells how far the routine got.
    Routine Wait() {
        wakes.push_back(time().time());
        co_await WaitSeconds{0.5f};
        wakes.push_back(time().time());
        co_await NextFrame{};
        wakes.push_back(time().time());
    }
};

class Clock : public ::testing::Test {
  protected:
    void SetUp() override {
        startCoreTest();
        registry().add<CountingSteps, Behaviour>("CountingSteps");
        registry().add<Waiter, Behaviour>("Waiter");
    }
    void run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) engine.frame(dt);
    }
    Engine engine;
};

TEST_F(Clock, FixedStepsFollowGameTime) {
    struct Case {
        float fps, scale, fixed;
        int frames, wantSteps;
    };
    // The first frame only starts the behaviour; count the steps of the frames after it.
    const Case cases[] = {
        {50, 1, 0.02f, 500, 500},  // one step a frame, none lost to rounding
        {60, 1, 0.02f, 600, 500},  // 50 steps a second whatever the frame rate
        {50, 0, 0.02f, 100, 0},    // paused
        {50, 0.3f, 0.006f, 100, 100}, {2, 1, 0.02f, 4, 20},  // a 0.5 s frame simulates only 0.1 s
    };
    // A new engine for each case keeps the time scale, the step length and any unfinished part of
    // a step from leaking into the next.
    for (const Case& c : cases) {
        Engine e;
        auto* counter = e.createObject("C")->addComponent<CountingSteps>();
        e.frame(0);
        e.time().setTimeScale(c.scale);
        e.time().setFixedDeltaTime(c.fixed);
        // At 60 fps, 600 frames are 10 s, or 500 steps of 0.02 s. At 2 fps each frame is cut to
        // 0.1 s, so four frames give 4 * 5 = 20 steps. At scale 0.3 a 0.02 s frame is 0.006 s of
        // game time, exactly one step of that case.
        for (int i = 0; i < c.frames; ++i) e.frame(1.0f / c.fps);
        EXPECT_EQ(counter->steps, c.wantSteps) << "fps " << c.fps << " scale " << c.scale;
    }
}

TEST_F(Clock, InvokeWaitsGameTimeAndStopsWithItsTarget) {
    auto* probe = engine.createObject("P")->addComponent<Probe>();
    probe->Invoke("Hit", 1.0f);
    EXPECT_TRUE(probe->IsInvoking("Hit"));
    // 49 frames reach 0.98 s, just short of the delay; the single frame after the pause completes
    // it.
    run(49, 0.02f);
    EXPECT_EQ(probe->hits, 0);
    engine.time().setTimeScale(0);
    run(100, 0.02f);
    EXPECT_EQ(probe->hits, 0) << "a pause holds delayed calls";
    engine.time().setTimeScale(1);
    run(1, 0.02f);
    EXPECT_EQ(probe->hits, 1);
    EXPECT_FALSE(probe->IsInvoking("Hit"));

    probe->Invoke("Hit", 0.1f);
    // Cancelling and asking again leaves one call pending when the object is destroyed, and the
    // 0.4 s run below goes well past its 0.1 s delay.
    probe->CancelInvoke("Hit");
    probe->Invoke("Hit", 0.1f);
    engine.destroy(&probe->gameObject());
    run(20, 0.02f);  // must not call into the destroyed behaviour

    auto* other = engine.createObject("Q")->addComponent<Probe>();
    // The error is checked without running a frame: the name is looked up when Invoke is called,
    // even with no delay.
    other->Invoke("NoSuchOperation", 0);
    EXPECT_EQ(log::errorCount("Invoke: Probe has no operation NoSuchOperation"), 1u);
}

TEST_F(Clock, RoutinesWaitInGameTimeAndEndWithTheirObject) {
    auto* waiter = engine.createObject("W")->addComponent<Waiter>();
    run(1, 0.1f);
    // The routine runs up to its first wait inside this call, hence one entry before any further
    // frame.
    waiter->StartCoroutine(waiter->Wait());
    ASSERT_EQ(waiter->wakes.size(), 1u);
    engine.time().setTimeScale(0.5f);
    run(9, 0.1f);  // 0.45 s of game time
    EXPECT_EQ(waiter->wakes.size(), 1u);
    run(1, 0.1f);
    ASSERT_EQ(waiter->wakes.size(), 2u);
    EXPECT_NEAR(waiter->wakes[1] - waiter->wakes[0], 0.5, 1e-6);
    run(1, 0.1f);
    EXPECT_EQ(waiter->wakes.size(), 3u);

    // The restart adds the fourth entry at once. The 20 frames then give 1 s of game time at half
    // speed, twice the wait, so a routine that resumed on reactivation would add more.
    waiter->StartCoroutine(waiter->Wait());
    waiter->gameObject().setActive(false);
    waiter->gameObject().setActive(true);
    run(20, 0.1f);
    EXPECT_EQ(waiter->wakes.size(), 4u) << "deactivating the object stopped the routine";
}

TEST_F(Clock, RandomIsTheSameForTheSameSeed) {
    Random a(7), b(7), c(8);
    for (int i = 0; i < 100; ++i) {
        float x = a.range(-2.0f, 3.0f);
        EXPECT_EQ(x, b.range(-2.0f, 3.0f));
        EXPECT_GE(x, -2.0f);
        EXPECT_LE(x, 3.0f);
        int d = a.range(0, 6);
        // Draws from b as well, to keep both generators at the same place for the next comparison.
        // The float range may return its upper end, the integer range may not.
        b.range(0, 6);
        EXPECT_GE(d, 0);
        EXPECT_LT(d, 6);
    }
    EXPECT_NE(Random(7).next(), c.next());
}

TEST_F(Clock, RefusesNonFiniteTime) {
    // A refused value leaves the old one in force, here the defaults of 1 and 0.02.
    engine.time().setTimeScale(std::numeric_limits<float>::quiet_NaN());
    engine.time().setFixedDeltaTime(0);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(engine.time().fixedDeltaTime(), 0.02f);
    EXPECT_EQ(log::errorCount("Time: refused time scale"), 1u);
}

}  // namespace
}  // namespace rl::test
