/*
 * Builds a scrollbar in each of its four directions, presses and drags it with the simulated
 * pointer, and checks that value, listener and handle agree. Each case gets its own track under
 * one shared canvas, and a frame runs between the pointer input and the checks that follow it.
 */
#include "engine/ui/Scrollbar.h"
#include "tests/engine/ui/UiFixture.h"

namespace rl::test {
namespace {

// A track of 800 x 100 reference pixels (100 x 800 upright) centred on a 1080 x 1920 screen.
TEST_F(UiTest, ScrollbarPutsTheHandleUnderThePointer) {
    struct Case {
        ScrollDirection direction;
        Vec2 press;  // screen pixels, a quarter of the track from its far end
        float value;
    };
    // The handle is centred on the press, so its length counts. The track runs from x 140 to 940
    // and the handle takes 0.2 of it, 160, leaving 640 of travel. A press at 740 puts the handle's
    // near edge at 740 - 80 - 140 = 520, and 520 / 640 = 0.8125; counted from the other end it is
    // 0.1875.
    const Case cases[] = {
        {ScrollDirection::LeftToRight, {740, 960}, 0.8125f},
        {ScrollDirection::RightToLeft, {740, 960}, 0.1875f},
        {ScrollDirection::BottomToTop, {540, 760}, 0.8125f},
        {ScrollDirection::TopToBottom, {540, 760}, 0.1875f},
    };
    GameObject* root = canvas("Canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(scrollDirectionName(c.direction)));
        bool upright = c.direction == ScrollDirection::BottomToTop ||
                       c.direction == ScrollDirection::TopToBottom;
        GameObject* track =
            panel("Track", root, {.size = upright ? Vec2{100, 800} : Vec2{800, 100}});
        GameObject* handle = panel("Handle", track, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        auto* bar = track->addComponent<Scrollbar>();
        bar->handleRect = handle->getComponent<UIRect>();
        bar->setDirection(c.direction);
        bar->setSize(0.2f);
        bar->onValueChanged = {call("SetValue")};
        pad->calls.clear();

        ui.pointerDown(c.press);
        frame();
        EXPECT_NEAR(bar->value(), c.value, 1e-4f);
        EXPECT_NEAR(pad->lastValue, c.value, 1e-4f) << "the listener gets the new value";
        Vec2 centre = rectOf(handle).center();
        EXPECT_NEAR(upright ? centre.y : centre.x, upright ? c.press.y : c.press.x, 0.01f);

        // Dragging to the far end stops at 1 from that end.
        ui.pointerMove({c.press.x + (upright ? 0 : 500), c.press.y - (upright ? 500 : 0)});
        ui.pointerUp();
        frame();
        bool forward = c.direction == ScrollDirection::LeftToRight ||
                       c.direction == ScrollDirection::BottomToTop;
        EXPECT_EQ(bar->value(), forward ? 1.0f : 0.0f);
        // The next track takes the same centre, so this one has to go first or two would lie under
        // the pointer.
        engine.destroy(track);
        frame();
    }
}

}  // namespace
}  // namespace rl::test
