/*
 * Checks how posted key and pointer events turn into the state that game code reads. Events are
 * posted through ui and applied by the next frame; held state then lasts until a release, while
 * the pressed and released flags hold for a single frame. The same state is read from the test and
 * from a behaviour's own steps, and key names are checked both ways.
 */
#include "tests/engine/ui/UiFixture.h"

namespace rl::test {
namespace {

// Counts, in Update and FixedUpdate, what the game would read of the left arrow.
class KeyReader : public Behaviour {
  public:
    int downs = 0, ups = 0, heldSteps = 0;
    void Update() override {
        // The flag adds 1 in a frame where it is set, so a press seen in two frames would count
        // twice.
        downs += input().getKeyDown(Key::Left);
        ups += input().getKeyUp(Key::Left);
    }
    void FixedUpdate() override { heldSteps += input().getKey(Key::Left); }
};

TEST_F(UiTest, KeysAcrossFrames) {
    struct Step {
        std::vector<std::pair<Key, bool>> events;  // posted before the frame
        // held is the state after the frame's events; pressed and released tell whether a change
        // happened during it, so both can be true while held is false.
        bool held, pressed, released;
    };
    const Step steps[] = {
        {{{Key::Left, true}}, true, true, false},
        {{}, true, false, false},
        {{{Key::Left, true}}, true, false, false},  // a repeat is not a new press
        {{{Key::Left, false}}, false, false, true},
        {{}, false, false, false},
        {{{Key::Left, true}, {Key::Left, false}}, false, true, true},  // both in one frame
    };
    const Input& in = ui.input();
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("frame " + std::to_string(++n));
        for (auto [key, down] : s.events) down ? ui.keyDown(key) : ui.keyUp(key);
        frame();
        EXPECT_EQ(in.getKey(Key::Left), s.held);
        EXPECT_EQ(in.getKeyDown(Key::Left), s.pressed);
        EXPECT_EQ(in.getKeyUp(Key::Left), s.released);
        EXPECT_FALSE(in.getKey(Key::Right));
    }
}

TEST_F(UiTest, GameCodeSeesKeysInEveryStepOfTheFrame) {
    registry().add<KeyReader, Behaviour>("KeyReader");
    auto* reader = engine.createObject("Reader")->addComponent<KeyReader>();
    engine.frame(0.02f);
    ui.keyDown(Key::Left);
    // All ten physics steps must see the key, the first included, so input has to be applied
    // before FixedUpdate. The release frame adds no eleventh step for the same reason.
    for (int i = 0; i < 10; ++i) engine.frame(0.02f);  // one physics step per frame
    ui.keyUp(Key::Left);
    engine.frame(0.02f);
    // One more frame shows that the release is not reported again.
    engine.frame(0.02f);
    EXPECT_EQ(reader->downs, 1);
    EXPECT_EQ(reader->ups, 1);
    EXPECT_EQ(reader->heldSteps, 10);
    EXPECT_TRUE(&input() == &ui.input());
}

TEST_F(UiTest, PointerStateFollowsItsEvents) {
    const Input& in = ui.input();
    ui.pointerDown({100, 200});
    frame();
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_TRUE(in.pointerPressed());
    ui.pointerMove({150, 250});
    frame();
    EXPECT_FALSE(in.pointerPressed());
    EXPECT_EQ(in.pointerPosition(), (Vec2{150, 250}));
    // Given no point, the release keeps the last position, (150, 250).
    ui.pointerUp();
    frame();
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_TRUE(in.pointerReleased());
    EXPECT_EQ(in.pointerPosition(), (Vec2{150, 250}));
}

TEST(KeyNames, RoundTrip) {
    for (const char* name : {"Left", "Right", "Escape", "Up", "Down", "Space", "Enter"}) {
        auto key = keyFromName(name);
        ASSERT_TRUE(key.has_value()) << name;
        EXPECT_EQ(keyName(*key), name);
    }
    // Names are matched by exact case, and an unknown one gives an empty result.
    EXPECT_FALSE(keyFromName("left").has_value());
    EXPECT_FALSE(keyFromName("Back").has_value());
}

}  // namespace
}  // namespace rl::test
