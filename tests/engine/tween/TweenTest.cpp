/*
 * Checks the easing curves, and the tweens that move, scale and fade objects as the engine runs
 * frames. The curves are compared with a table on their own, while the other tests share a fixture
 * with an engine, a tween system and one object. Those tests start tweens through free functions,
 * run a counted number of frames, and read back transforms, colours and completion counts. The
 * expected values follow from frame count times frame length, so a change to either must be
 * carried through the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"

namespace rl::test {
namespace {

// Stands in for a sprite renderer or a UI image: anything with a "color" property.
class Tinted : public Component {
  public:
    // Four different values, so a fade that wrote to the wrong channel would show.
    Color color{0.2f, 0.4f, 0.6f, 1};
};

class Tweens : public ::testing::Test {
  protected:
    // The log is cleared so that error counts belong to one test. Registering "color" by name is
    // what lets a fade find the property on a type the tween code does not know. The start
    // position (1, 2, 3) is what later tests compare with when nothing may have moved.
    void SetUp() override {
        log::setEcho(false);
        log::reset();
        registerCoreTypes(registry());
        registry().add<Tinted, Component>("Tinted").field("color", &Tinted::color);
        coin = engine.createObject("Coin");
        coin->transform().setPosition({1, 2, 3});
    }
    // Advances the engine by frames * dt seconds, before any time scale: run(5, 0.1f) is half a
    // second.
    void run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) engine.frame(dt);
    }

    Engine engine;
    // Declared after the engine it refers to, so it is built later and destroyed first. The tests
    // never call it by name; they go through the tween functions.
    TweenSystem tweens{engine};
    GameObject* coin = nullptr;
};

TEST(Ease, Table) {
    struct Case {
        Ease ease;
        float t, amplitude, period, want;
    };
    const float a = kFlashAmplitude;
    // The wanted values can be worked out by hand: QuadOut at 0.1 is 1 - 0.9 * 0.9 = 0.19, and
    // CubicOut at 0.2 is 1 - 0.8 * 0.8 * 0.8 = 0.488. Flash with amplitude 2 at 0.75 has gone 1.5
    // half-flashes, up to 1 and halfway back, which gives 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.25f, a, 0, 0.25f},
        {Ease::QuadIn, 0.5f, a, 0, 0.25f},
        {Ease::QuadOut, 0.5f, a, 0, 0.75f},
        {Ease::QuadOut, 0.1f, a, 0, 0.19f},
        {Ease::CubicIn, 0.5f, a, 0, 0.125f},
        {Ease::CubicOut, 0.5f, a, 0, 0.875f},
        {Ease::CubicOut, 0.2f, a, 0, 0.488f},
        {Ease::CubicOut, 0, a, 0, 0},
        {Ease::CubicOut, 1, a, 0, 1},
        {Ease::QuadOut, -1, a, 0, 0},  // clamped
        {Ease::QuadOut, 2, a, 0, 1},
        // A cloud's drift: linear up to 1 at 1 / 1.70158 of the time, then back.
        {Ease::Flash, 0.25f, a, 0, 0.25f * a},
        {Ease::Flash, 0.5f, a, 0, 0.5f * a},  // 25 s of 50: about 85 % of the way
        {Ease::Flash, 1 / a, a, 0, 1},
        {Ease::Flash, 1, a, 0, 2 - a},
        // Blinking: two half-flashes end where they started; damping lowers the peaks.
        {Ease::Flash, 0.25f, 2, 0, 0.5f},
        {Ease::Flash, 0.5f, 2, 0, 1},
        {Ease::Flash, 0.75f, 2, 0, 0.5f},
        {Ease::Flash, 1, 2, 0, 0},
        {Ease::Flash, 0.5f, 2, 1, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(evaluateEase(c.ease, c.t, c.amplitude, c.period), c.want, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at t " << c.t << " amplitude "
            << c.amplitude << " period " << c.period;
}

TEST_F(Tweens, MoveEndsExactlyAtItsDurationAtAnyFrameRate) {
    struct Case {
        Ease ease;
        float dt;
        int frames;  // frames in 0.4 s
    };
    // Each row makes 0.4 s, such as 24 frames of 1/60 s. The frame counts are even, so half of
    // them lands on the middle of the tween.
    const Case cases[] = {
        {Ease::Linear, 0.02f, 20}, {Ease::QuadOut, 1 / 60.0f, 24}, {Ease::CubicOut, 0.1f, 4}};
    // -4.97 + (-1.93 - -4.97) rounds away from -1.93: the end must be written, not summed.
    const Vec3 from{-4.97f, 2, 3}, to{-1.93f, -1.7f, 0};
    for (const Case& c : cases) {
        coin->transform().setPosition(from);
        int completions = 0;
        // The callback refers to this pass's locals, so the tween has to finish within the pass.
        Tween t = tween::move(*coin, to, 0.4f).setEase(c.ease).setOnComplete([&] {
            ++completions;
            EXPECT_EQ(coin->transform().position(), to) << "the end is written first";
        });
        run(c.frames / 2, c.dt);
        // Half the time is not half the way: for QuadOut it is 0.75, so x is -4.97 + 3.04 * 0.75 =
        // -2.69.
        const float way = evaluateEase(c.ease, 0.5f);
        EXPECT_NEAR(coin->transform().position().x, from.x + (to.x - from.x) * way, 1e-4f);
        EXPECT_NEAR(coin->transform().position().y, from.y + (to.y - from.y) * way, 1e-4f);
        // Stops one frame short, so the next single frame must both write the end and complete.
        run(c.frames / 2 - 1, c.dt);
        EXPECT_NE(coin->transform().position(), to) << "one frame before the end, dt " << c.dt;
        EXPECT_EQ(completions, 0);
        run(1, c.dt);
        EXPECT_EQ(coin->transform().position(), to) << "dt " << c.dt;
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.active());
        // Further frames show that the completion is called once and not again.
        run(10, c.dt);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(Tweens, LocalMoveAndScaleFollowTheirOwnValues) {
    GameObject* anchor = engine.createObject("Anchor");
    anchor->transform().setPosition({10, 0, 0});
    coin->transform().setParent(&anchor->transform(), true);
    // Both tweens run on one object at the same time and last 0.2 s, the ten frames of 0.02 s
    // below. A local position of zero puts the coin on its parent, at (10, 0, 0) in the world.
    tween::moveLocal(*coin, {0, 0, 0}, 0.2f).setEase(Ease::Linear);
    tween::scale(*coin, {1.2f, 1.2f, 0}, 0.2f);
    run(10, 0.02f);
    EXPECT_EQ(coin->transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(coin->transform().position(), (Vec3{10, 0, 0}));
    EXPECT_EQ(coin->transform().localScale(), (Vec3{1.2f, 1.2f, 0}));
}

TEST_F(Tweens, PauseFreezesAndResumesWhereItStood) {
    int completions = 0;
    tween::move(*coin, {11, 2, 3}, 1).setEase(Ease::Linear).setOnComplete([&] { ++completions; });
    run(5, 0.1f);
    const Vec3 half = coin->transform().position();
    // Half of the second has passed, so x has gone from 1 halfway to 11.
    EXPECT_NEAR(half.x, 6, 1e-4f);
    engine.time().setTimeScale(0);
    // Five seconds of frames at time scale 0, far longer than the tween, must add nothing to its
    // progress.
    run(50, 0.1f);
    EXPECT_EQ(coin->transform().position(), half);
    EXPECT_EQ(completions, 0);
    engine.time().setTimeScale(1);
    run(4, 0.1f);
    // Four more frames make 0.9 s in all, so x is 1 + 10 * 0.9 = 10. A tween that had counted the
    // pause would already be at 11.
    EXPECT_NEAR(coin->transform().position().x, 10, 1e-4f);
    run(1, 0.1f);
    EXPECT_EQ(coin->transform().position(), (Vec3{11, 2, 3}));
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, ZeroDurationWritesAtOnceAndCompletesInTheNextStep) {
    // The second pass runs with time stopped: a tween of no length must still complete, though no
    // scaled time goes by.
    for (float scale : {1.0f, 0.0f}) {
        engine.time().setTimeScale(scale);
        auto* tint = coin->addComponent<Tinted>();
        tint->color.a = 0;
        int completions = 0;
        // The component itself is passed, because the second pass adds another Tinted to the same
        // coin.
        tween::fade(*tint, 1, 0);
        tween::move(*coin, {-1, -1, 0}, 0).setEase(Ease::CubicOut).setOnComplete([&] {
            ++completions;
        });
        // Checked before any frame has run: the value is there at once, but the completion waits
        // for the next step.
        EXPECT_EQ(tint->color.a, 1) << "time scale " << scale;
        EXPECT_EQ(coin->transform().position(), (Vec3{-1, -1, 0}));
        EXPECT_EQ(completions, 0);
        run(1, 0.02f);
        EXPECT_EQ(completions, 1) << "time scale " << scale;
        run(3, 0.02f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(Tweens, DestroyedTargetEndsSilently) {
    auto* coinTint = coin->addComponent<Tinted>();
    auto* flyerTint = engine.createObject("Flyer")->addComponent<Tinted>();
    int completions = 0;
    // The handles of the move and of the second fade are kept to ask later whether they are still
    // active.
    Tween move = tween::move(*coin, {5, 5, 0}, 0.1f).setOnComplete([&] { ++completions; });
    tween::fade(*coinTint, 0, 0.1f).setOnComplete([&] { ++completions; });
    Tween fade = tween::fade(*flyerTint, 0, 0.1f).setOnComplete([&] { ++completions; });
    // Leaves 0.02 s of the 0.1 s, which is the last frame of all three tweens.
    run(4, 0.02f);
    // Destroyed one frame before the end: that frame's step must already leave them alone.
    engine.destroy(coin);
    engine.destroy(flyerTint);  // the component alone; its object stays
    run(20, 0.02f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(move.active());
    EXPECT_FALSE(fade.active());
    move.setEase(Ease::Linear).setOnComplete([&] { ++completions; });  // a dead handle is inert
    run(1, 0.02f);
    EXPECT_EQ(completions, 0);
    // Neither the lost targets nor the calls on a dead handle may log an error.
    EXPECT_EQ(log::lastError(), "");
}

// The carousel starts a new 0.1 s scale tween of the centred picture on every frame.
class Enlarger : public Behaviour {
  public:
    // The returned handle is dropped, so nothing here cancels the tweens of earlier frames.
    void Update() override { tween::scale(gameObject(), {1.2f, 1.2f, 0}, 0.1f); }
};

TEST_F(Tweens, TweenRestartedEveryFrameStillGetsThere) {
    GameObject* picture = engine.createObject("Picture");
    picture->transform().setLocalScale({0.8f, 0.8f, 0});
    picture->addComponent<Enlarger>();
    // Six frames are about 0.1 s, the length of one tween. The restarts delay the end, so the
    // scale must have grown by now but not yet arrived.
    run(6, 1 / 60.0f);
    const float early = picture->transform().localScale().x;
    EXPECT_GT(early, 0.9f);
    EXPECT_LT(early, 1.2f);
    run(30, 1 / 60.0f);
    // The scale only has to come within a thousandth of 1.2, as a new tween is still started on
    // each frame.
    EXPECT_NEAR(picture->transform().localScale().x, 1.2f, 1e-3f);
}

TEST_F(Tweens, FadeChangesAlphaOnly) {
    auto* tint = coin->addComponent<Tinted>();
    coin->addComponent<Tinted>()->color = {0, 0, 0, 1};  // a second one: only the first fades
    int completions = 0;
    // Given the object and not a component, the fade has to find a "color" by itself.
    tween::fade(*coin, 0, 1).setEase(Ease::Linear).setOnComplete([&] { ++completions; });
    run(5, 0.1f);
    EXPECT_NEAR(tint->color.a, 0.5f, 1e-4f);
    EXPECT_EQ(tint->color.r, 0.2f);
    EXPECT_EQ(tint->color.g, 0.4f);
    EXPECT_EQ(tint->color.b, 0.6f);
    tint->color.r = 0.9f;  // retinted while fading: the tint stays
    run(5, 0.1f);
    // The fade ends at alpha 0 and keeps the red set halfway through, so it writes alpha alone and
    // not a colour remembered from its start.
    EXPECT_EQ(tint->color, (Color{0.9f, 0.4f, 0.6f, 0}));
    EXPECT_EQ(coin->getComponents<Tinted>()[1]->color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(coin->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, NonFiniteOrNegativeInputsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto* tint = coin->addComponent<Tinted>();
    struct Case {
        const char* line;
        std::function<Tween()> start;
    };
    // Each start is a function, so that it runs after the log has been cleared and its error is
    // counted for its own row.
    const Case cases[] = {
        {"Tween: refused move of Coin",
         [&] {
             return tween::move(*coin, {nan, 0, 0}, 1);
         }},
        {"Tween: refused move of Coin",
         [&] {
             return tween::move(*coin, {0, 0, 0}, -1);
         }},
        {"Tween: refused local move of Coin",
         [&] {
             return tween::moveLocal(*coin, {0, inf, 0}, 1);
         }},
        {"Tween: refused scale of Coin",
         [&] {
             return tween::scale(*coin, {1, 1, 1}, inf);
         }},
        {"Tween: refused fade of Coin", [&] { return tween::fade(*tint, nan, 1); }},
        {"Tween: refused easing parameters",
         [&] {
             return tween::move(*coin, {0, 0, 0}, 1).setEase(Ease::Flash, nan, 0);
         }},
    };
    for (const Case& c : cases) {
        log::reset();
        Tween t = c.start();
        EXPECT_EQ(log::errorCount(c.line), 1u) << c.line;
        // A refused tween is not active, and two seconds of frames must leave position, scale and
        // alpha as they were. Where a tween is still active, as can be when only its easing was
        // refused, it is cancelled so that it cannot move the coin.
        if (!t.active()) {
            run(20, 0.1f);
            EXPECT_EQ(coin->transform().position(), (Vec3{1, 2, 3})) << c.line;
            EXPECT_EQ(coin->transform().localScale(), (Vec3{1, 1, 1})) << c.line;
            EXPECT_EQ(tint->color.a, 1) << c.line;
        } else {
            t.cancel();
        }
    }
    log::reset();
    // This object has no component with a "color", so there is nothing the fade could change.
    tween::fade(*engine.createObject("Plain"), 0, 1);
    EXPECT_EQ(log::errorCount("Tween: nothing to fade on Plain"), 1u);
}

TEST_F(Tweens, CancelEndsEveryTweenOfTheObjectOnly) {
    auto* tint = coin->addComponent<Tinted>();
    GameObject* other = engine.createObject("Other");
    int completions = 0, otherCompletions = 0;
    tween::move(*coin, {9, 9, 0}, 1).setOnComplete([&] { ++completions; });
    tween::fade(*tint, 0, 1).setOnComplete([&] { ++completions; });
    tween::move(*other, {1, 1, 0}, 1).setOnComplete([&] { ++otherCompletions; });
    run(3, 0.1f);
    // Ends the move and also the fade, although the fade was started on the component and not on
    // the object.
    tween::cancel(*coin);
    const Vec3 stood = coin->transform().position();
    const float alpha = tint->color.a;
    run(20, 0.1f);
    EXPECT_EQ(coin->transform().position(), stood);
    EXPECT_EQ(tint->color.a, alpha);
    EXPECT_EQ(completions, 0);
    // The other object's tween runs on through the same frames and completes, so the cancel
    // reaches one object only.
    EXPECT_EQ(otherCompletions, 1);
}

// A coin flyer: scatter, then home in, then credit; a relaunch runs a second chain alongside.
TEST_F(Tweens, ChainsStartedFromCompletionsRunOnAndOverlap) {
    GameObject* anchor = engine.createObject("Target");
    anchor->transform().setPosition({4, 4, 0});
    coin->transform().setParent(&anchor->transform(), true);
    std::vector<double> credits;
    // The callbacks run long after launch has returned. That works because launch has no locals of
    // its own: they refer only to the test's locals and the fixture.
    auto launch = [&] {
        tween::move(*coin, {2, 3, 0}, 0.3f).setEase(Ease::Linear).setOnComplete([&] {
            // Holds even while the other chain is moving the same coin, because a tween writes its
            // end just before its own completion runs.
            EXPECT_EQ(coin->transform().position(), (Vec3{2, 3, 0}));
            tween::moveLocal(*coin, {0, 0, 0}, 0.3f).setEase(Ease::Linear).setOnComplete([&] {
                credits.push_back(engine.time().time());
            });
        });
    };
    launch();
    run(5, 0.02f);
    // Starts after 5 * 0.02 = 0.1 s, while the first chain is still in its first tween.
    launch();
    run(60, 0.02f);
    ASSERT_EQ(credits.size(), 2u);
    // A chain takes 0.3 + 0.3 s, so the one started at 0 credits at 0.6 and the one started at 0.1
    // credits at 0.7. Neither cancels or delays the other.
    EXPECT_NEAR(credits[0], 0.6, 1e-4);
    EXPECT_NEAR(credits[1], 0.7, 1e-4);
    // Both chains end at local zero, which is where the parent stands.
    EXPECT_EQ(coin->transform().position(), (Vec3{4, 4, 0}));
}

}  // namespace
}  // namespace rl::test
