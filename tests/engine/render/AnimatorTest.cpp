/*
 * Checks that an animator moves between named states and applies their poses to its object's
 * transform and sprite colour. The fixture parses one small controller and attaches it to an
 * object with a sprite renderer. Tests then set triggers or play a state directly, advance game
 * time by frames, and read back the state and the pose. The order matters: a trigger takes effect
 * in the next frame, while play poses the object at once. The last test feeds the controller
 * parser faulty descriptions and checks its messages.
 */
#include "engine/render/Animator.h"

#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace rl::test {
namespace {

// Idle comes first and is the state the animator starts in. "play" leaves only Idle and blends for
// half a second, whereas "hide" names no source state and no duration, so it applies from any
// state and at once. The key times of "scroll" run from 0 to 1 and are stretched over its length
// of two seconds.
const char* kLogo = R"({
  "kind": "animation",
  "states": [
    {"name": "Idle", "position": [0, 6], "alpha": 0},
    {"name": "Shown", "position": [0, 3], "alpha": 1, "scale": [2, 2]},
    {"name": "scroll", "keys": [{"time": 0, "position": [-4, 0]}, {"time": 1, "position": [4, 0]}],
     "length": 2}
  ],
  "transitions": [{"from": "Idle", "to": "Shown", "trigger": "play", "duration": 0.5},
                  {"to": "Idle", "trigger": "hide"}]
})";

class AnimatorTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        std::string error;
        controller = makeAnimationController("Logo", nlohmann::json::parse(kLogo), error);
        ASSERT_NE(controller, nullptr) << error;
        Engine::BuildScope scope(engine);
        GameObject* logo = object("Logo");
        sprite = logo->addComponent<SpriteRenderer>();
        animator = logo->addComponent<Animator>();
        animator->setController(controller.get());
    }
    Vec3 position() const { return animator->transform().localPosition(); }

    // The fixture keeps ownership, as the animator is handed only a raw pointer.
    std::unique_ptr<AnimationController> controller;
    SpriteRenderer* sprite = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheInitialStatePose) {
    EXPECT_EQ(animator->state(), "Idle");
    EXPECT_EQ(position(), (Vec3{0, 6, 0}));
    EXPECT_EQ(sprite->color().a, 0) << "alpha reaches the sprite renderer's colour";
}

TEST_F(AnimatorTest, TriggerBlendsIntoTheTargetStateInGameTime) {
    animator->setTrigger("play");
    EXPECT_EQ(animator->lastTrigger(), "play");
    // One frame is enough to use up the trigger, and state() already names the target while the
    // blend is still running.
    engine.frame(1.0f / 60);
    EXPECT_EQ(animator->state(), "Shown");
    EXPECT_TRUE(animator->inTransition());
    EXPECT_FALSE(animator->isTriggerSet("play")) << "the transition used the trigger";
    // With the frame above this makes 0.25 s, half of the 0.5 s blend: y is midway from 6 to 3 and
    // alpha midway from 0 to 1. A frame moves y by 0.1, so the tolerance of 0.05 allows no whole
    // frame of error.
    run(0.25f - 1.0f / 60);
    EXPECT_NEAR(position().y, 4.5f, 0.05f);
    EXPECT_NEAR(sprite->color().a, 0.5f, 0.02f);
    engine.time().setTimeScale(0);
    run(1);
    EXPECT_NEAR(position().y, 4.5f, 0.05f) << "a pause holds the blend";
    engine.time().setTimeScale(1);
    // The blend has now had 0.55 s of its 0.5 s, so the final pose is compared exactly.
    run(0.3f);
    EXPECT_FALSE(animator->inTransition());
    EXPECT_EQ(position(), (Vec3{0, 3, 0}));
    EXPECT_EQ(animator->transform().localScale(), (Vec3{2, 2, 1}));
    EXPECT_EQ(sprite->color().a, 1);
}

TEST_F(AnimatorTest, TriggerWithoutATransitionFromTheStateWaits) {
    run(0.1f);
    animator->play("Shown");
    animator->setTrigger("play");  // only leaves Idle
    run(0.1f);
    EXPECT_EQ(animator->state(), "Shown");
    EXPECT_TRUE(animator->isTriggerSet("play"));
    // Both triggers are now set, but a frame takes one transition: "hide" reaches Idle in the
    // first frame and "play" leaves it in the second.
    animator->setTrigger("hide");  // from any state, at once
    engine.frame(1.0f / 60);
    EXPECT_EQ(animator->state(), "Idle");
    EXPECT_EQ(position(), (Vec3{0, 6, 0}));
    engine.frame(1.0f / 60);
    EXPECT_EQ(animator->state(), "Shown") << "the waiting trigger fires once Idle is reached";
}

TEST_F(AnimatorTest, TimelineStatePosesAtANormalisedTimeAndHoldsAtSpeedZero) {
    // A quarter of the way from -4 to 4 is -2. No frame runs before the check, so play itself must
    // apply the pose.
    animator->play("scroll", 0.25f);
    EXPECT_NEAR(position().x, -2, 1e-5f);
    animator->setSpeed(0);
    run(1);
    EXPECT_NEAR(position().x, -2, 1e-5f);
    animator->setSpeed(1);
    run(1);  // half the state's two seconds
    EXPECT_NEAR(position().x, 2, 0.05f);
    // Two more seconds would carry the timeline to 1.75 of its length, well past the last key at x
    // = 4.
    run(2);
    EXPECT_NEAR(position().x, 4, 1e-5f) << "a state that does not loop holds its end";
}

TEST_F(AnimatorTest, DriverReadsStateAndLastTrigger) {
    const TypeInfo* type = registry().typeOf(*animator);
    animator->setTrigger("play");
    engine.frame(1.0f / 60);
    // The fields are read through the registry by name. The frame has used up the trigger, yet
    // "trigger" still reports the last one set.
    EXPECT_EQ(*type->field("state")->get(animator).as<std::string>(), "Shown");
    EXPECT_EQ(*type->field("trigger")->get(animator).as<std::string>(), "play");
}

// The error is a fragment that the message must contain, so the wording around it may change
// freely.
struct BadController {
    const char* json;
    const char* error;
};

// Each text must be valid JSON, because parse throws on bad syntax before the controller code
// could refuse anything.
const BadController kBad[] = {
    {R"({"states": []})", "'states' must be a list"},
    {R"({"states": [{"position": [0, 0]}]})", "with a 'name'"},
    {R"({"states": [{"name": "A"}, {"name": "A"}]})", "listed twice"},
    {R"({"states": [{"name": "A", "alpha": 2}]})", "'alpha' must be a number 0..1"},
    {R"({"states": [{"name": "A", "position": [0, 0], "keys": [{}]}]})", "not both"},
    {R"({"states": [{"name": "A"}], "transitions": [{"to": "B", "trigger": "go"}]})",
     "must name listed states"},
    {R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})", "needs 'to' and 'trigger'"},
};

TEST_F(AnimatorTest, BadControllersAreRefusedWithWhatWasWanted) {
    for (const BadController& c : kBad) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_EQ(makeAnimationController("X", nlohmann::json::parse(c.json), error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace rl::test
