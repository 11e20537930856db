/*
 * Drives pointer handling from the raycast up to the listeners a button calls. The HitTest cases
 * ask a fixed scene which graphic and which handler lie at a point, and post no events. The other
 * tests build a small canvas, mostly wire buttons to the fixture's pad, post pointer events and
 * run frame(), because posted events take effect in the next frame; then they compare the calls
 * the pad recorded. clicks() gives those calls without the Update entries that pad->calls also
 * holds.
 */
#include "engine/ui/PointerHandler.h"
#include "tests/engine/ui/UiFixture.h"

namespace rl::test {
namespace {

// Screen points below are pixels from the top-left of a 1080 x 1920 screen; a placement
// at anchoredPosition (x, y) from the canvas centre has its centre at (540 + x, 960 - y).
class HitTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // Created first, but drawn above the main canvas by its sorting order.
        GameObject* popup = canvas("Popup", 5);
        // Centred at (810, 1560) and 200 px wide, so it spans x 710 to 910. Card has the same
        // centre but is 400 px wide, which puts (960, 1560) on Card and clear of Dialog.
        panel("Dialog", popup, {.position = {270, -600}, .size = {200, 200}});

        GameObject* main = canvas("Main");
        // Anchors in opposite corners and a zero size stretch it over the whole canvas, so it
        // takes the points its children leave free. Being their parent, it also handles a press on
        // a child that is no button.
        back = button("Back", main, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        left = button("Left", &back->gameObject(), {.position = {-270, 0}, .size = {400, 400}});
        // The label keeps the default 100 x 100 rect about its parent's centre, x 220 to 320:
        // (270, 960) meets the text, (100, 960) meets Left itself.
        engine.createObject("Label", &left->transform())->addComponent<UIRect>();
        engine.findObject("Label")->addComponent<Text>()->text = "Go";
        button("Right", &back->gameObject(), {.position = {270, 0}, .size = {400, 400}});
        // Spans x 340 to 740, sharing a strip with Left (70 to 470) and another with Right (610 to
        // 1010).
        panel("Overlap", &back->gameObject(), {.position = {0, 0}, .size = {400, 400}});
        // Ghost, Hidden and Flyer each stand where no other child of Back does, so a hit on Back
        // at their centres shows that they were passed over.
        panel("Ghost", &back->gameObject(), {.position = {0, 600}, .size = {400, 200}})
            ->getComponent<Image>()
            ->raycastTarget = false;
        panel("Hidden", &back->gameObject(), {.position = {0, -600}, .size = {200, 200}})
            ->setActive(false);
        panel("Card", &back->gameObject(), {.position = {270, -600}, .size = {400, 400}});
        panel("Flyer", &back->gameObject(), {.position = {-270, -600}})
            ->transform()
            .setLocalScale({0, 0, 0});
    }
    std::string hitAt(Vec2 p) {
        Graphic* g = ui.raycast(p);
        return g ? g->gameObject().name() : "none";
    }
    // Asked apart from the graphic, since the handler can be an ancestor of what was hit.
    std::string handlerAt(Vec2 p) {
        PointerHandler* h = ui.handlerAt(p);
        return h ? h->gameObject().name() : "none";
    }
    Button* back = nullptr;
    Button* left = nullptr;
};

TEST_F(HitTest, PicksTheTopmostTargetAndTheButtonAboveIt) {
    struct Case {
        Vec2 point;
        const char* hit;
        const char* handler;
    };
    // Hit and handler differ where a graphic has no button of its own. Dialog has none above it
    // either, so its handler is "none": the press does not fall through to Back on the canvas
    // below.
    const Case cases[] = {
        {{270, 960}, "Label", "Left"},  // a label on a button passes the press up
        {{100, 960}, "Left", "Left"},
        {{400, 960}, "Overlap", "Back"},  // a later sibling covers an earlier one
        {{700, 960}, "Overlap", "Back"},
        {{900, 960}, "Right", "Right"},
        {{540, 360}, "Back", "Back"},     // not a raycast target
        {{540, 1560}, "Back", "Back"},    // inactive
        {{270, 1560}, "Back", "Back"},    // scaled to nothing
        {{810, 1560}, "Dialog", "none"},  // the higher canvas, though created first
        {{960, 1560}, "Card", "Back"},
        {{-5, 960}, "none", "none"},  // off the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ(hitAt(c.point), c.hit);
        EXPECT_EQ(handlerAt(c.point), c.handler);
    }
}

TEST_F(HitTest, ASwitchedOffCanvasTakesNothing) {
    // This point gives Dialog while the canvas is enabled; with it off, the raycast goes on to
    // Card behind it.
    engine.findObject("Popup")->getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(hitAt({810, 1560}), "Card");
}

// Canvases of one sorting order stack in the order they were made, however the orders
// changed before: the pointer agrees with the drawing, which orders them that way.
TEST_F(HitTest, EqualOrdersStackInSceneOrderAfterAnyChange) {
    Canvas* popup = engine.findObject("Popup")->getComponent<Canvas>();
    // The return to 0 matters: after 10 has put Popup last, a stable sort of that list would leave
    // it on top on equal orders. Creation order has to break the tie.
    const int orders[] = {0, 10, 0};
    const char* topmost[] = {"Card", "Dialog", "Card"};  // Main was made after Popup
    for (int i = 0; i < 3; ++i) {
        popup->sortingOrder = orders[i];
        EXPECT_EQ(hitAt({810, 1560}), topmost[i]) << "sorting order " << orders[i];
    }
}

TEST_F(UiTest, TapCallsOnClickOnceInTheInputStep) {
    Button* b = button("Play", canvas("Canvas"), {.size = {300, 150}});
    b->onClick = {call("Click")};
    frame();
    // The first frame records an Update of its own, which would spoil the exact comparison below.
    pad->calls.clear();

    PointerResult r = ui.tap(b->gameObject());
    EXPECT_TRUE(r.ok()) << r.problem;
    EXPECT_TRUE(pad->calls.empty()) << "events wait for the next frame";
    frame();
    // The listener ran in step 1, before this frame's Update.
    EXPECT_EQ(pad->calls, (std::vector<std::string>{"Click", "Update"}));
    // A further frame with no new events shows that the click is not delivered twice.
    frame();
    EXPECT_EQ(clicks(), (std::vector<std::string>{"Click"}));
}

TEST_F(UiTest, HoldButtonCallsOnDownThenOnUp) {
    Button* b =
        button("LeftButton", canvas("Canvas"), {.position = {-300, -700}, .size = {300, 300}});
    b->onDown = {call("LeftMove")};
    b->onUp = {call("StopCar")};

    ASSERT_TRUE(ui.press(b->gameObject()).ok());
    frame();
    EXPECT_EQ(clicks(), (std::vector<std::string>{"LeftMove"}));
    EXPECT_TRUE(b->pressed());
    EXPECT_TRUE(ui.input().pointerHeld());
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(clicks(), (std::vector<std::string>{"LeftMove"})) << "onDown runs once per press";

    ASSERT_TRUE(ui.release(b->gameObject()).ok());
    frame();
    EXPECT_EQ(clicks(), (std::vector<std::string>{"LeftMove", "StopCar"}));
    EXPECT_FALSE(b->pressed());
    EXPECT_FALSE(ui.input().pointerHeld());
}

TEST_F(UiTest, ReleaseOutsideCallsOnUpButNotOnClick) {
    Button* b = button("Play", canvas("Canvas"), {.size = {300, 300}});
    b->onClick = {call("Click")};
    b->onUp = {call("StopCar")};
    ui.pointerDown({540, 960});
    ui.pointerMove({540, 1500});
    // Without a point the release happens where the pointer last was, at y 1500, below the
    // button's lower edge at 1110. The button that took the press still gets onUp.
    ui.pointerUp();
    frame();
    EXPECT_EQ(clicks(), (std::vector<std::string>{"StopCar"}));
}

TEST_F(UiTest, ReleaseOverAnotherButtonClicksNeither) {
    GameObject* root = canvas("Canvas");
    Button* a = button("A", root, {.position = {-300, 0}, .size = {300, 300}});
    Button* b = button("B", root, {.position = {300, 0}, .size = {300, 300}});
    a->onClick = {call("Click")};
    b->onClick = {call("Click")};
    // B gets no onUp either, because the press at (240, 960) belonged to A.
    b->onUp = {call("StopCar")};
    ui.pointerDown({240, 960});
    ui.pointerUp({840, 960});
    frame();
    EXPECT_TRUE(clicks().empty());
}

TEST_F(UiTest, ButtonsThatCannotBeUsedDoNothing) {
    GameObject* root = canvas("Canvas");
    // Fills the canvas behind the greyed button, so a press that leaked through would show up as a
    // Click.
    Button* behind = button("Behind", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    behind->onClick = {call("Click")};
    Button* greyed = button("Greyed", root, {.size = {300, 300}});
    greyed->interactable = false;
    greyed->onClick = {call("Click")};
    greyed->onDown = {call("LeftMove")};
    greyed->onUp = {call("StopCar")};

    EXPECT_TRUE(ui.tap(greyed->gameObject()).ok());
    frame();
    EXPECT_TRUE(clicks().empty()) << "a greyed-out button neither acts nor lets the press through";
    EXPECT_TRUE(greyed->showsDisabled());

    greyed->gameObject().setActive(false);
    PointerResult r = ui.tap(greyed->gameObject());
    // A target that is not on screen stops the tap before anything is posted, unlike a covered
    // one, where the events go out and reach whatever lies on top.
    EXPECT_FALSE(r.posted);
    EXPECT_EQ(r.problem, "tap Canvas/Greyed: not on screen (inactive)");
}

TEST_F(UiTest, ACoveredControlIsNotHitAndTheResultSaysWhy) {
    Button* play = button("Play", canvas("Main"), {.size = {300, 300}});
    play->onClick = {call("Click")};
    // Both buttons are centred on the screen, but this one is larger and on a higher canvas, so a
    // tap at the centre of Play lands here.
    Button* cover = button("Dialog", canvas("Popup", 1), {.size = {600, 600}});
    cover->onClick = {call("StopCar")};

    PointerResult r = ui.tap(play->gameObject());
    EXPECT_TRUE(r.posted);
    EXPECT_EQ(r.problem, "tap Main/Play: covered by Popup/Dialog");
    frame();
    EXPECT_EQ(clicks(), (std::vector<std::string>{"StopCar"}));
}

TEST_F(UiTest, ControlsOffTheScreenAreReported) {
    GameObject* root = canvas("Canvas");
    // Its centre is at x 540 + 2000 = 2540, past the screen's 1080.
    GameObject* away = panel("Away", root, {.position = {2000, 0}});
    GameObject* bare = engine.createObject("Bare", &root->transform());
    EXPECT_EQ(ui.press(*away).problem,
              "press Canvas/Away: not on screen (its centre is outside the screen)");
    EXPECT_EQ(ui.tap(*bare).problem, "tap Canvas/Bare: not a UI object (no UIRect)");
    frame();
    EXPECT_FALSE(ui.input().pointerHeld()) << "nothing was posted";
}

TEST_F(UiTest, HiddenWhileHeldReleasesAtOnceAndTheLateReleaseDoesNothing) {
    // The impact hides the drive buttons under the player's finger.
    for (bool shownAgain : {false, true}) {
        SCOPED_TRACE(shownAgain ? "shown again before the finger lifts" : "stays hidden");
        pad->calls.clear();
        GameObject* screen = canvas("Canvas");
        GameObject* controls = panel("Controls", screen, {.size = {600, 600}});
        Button* b = button("Hold", controls, {.size = {300, 300}});
        b->onDown = {call("LeftMove")};
        b->onUp = {call("StopCar")};
        b->onClick = {call("Click")};
        ui.pointerDown({540, 960});
        frame();
        ASSERT_TRUE(b->pressed());
        // Hides the parent, not the button, so the release has to reach down the tree. No frame is
        // run before the checks: onUp is called within setActive itself.
        controls->setActive(false);
        EXPECT_FALSE(b->pressed());
        EXPECT_EQ(clicks(), (std::vector<std::string>{"LeftMove", "StopCar"}))
            << "hidden while held, the button lets go at once";
        // The pointer is then over an active button again, yet its release must bring neither a
        // second StopCar nor a Click, since the press was dropped on hiding.
        if (shownAgain) controls->setActive(true);
        ui.pointerUp();
        frame();
        EXPECT_EQ(clicks(), (std::vector<std::string>{"LeftMove", "StopCar"}))
            << "the finger's release belongs to a press the button no longer has";
        // Destruction waits for the end of a frame, so one is run to clear this canvas before the
        // next round builds its own.
        engine.destroy(screen);
        frame();
    }
}

TEST_F(UiTest, DestroyedWhileHeldLetsGoToWhatStays) {
    // A driver call or a script tears the controls down under the finger: the button lets
    // go as a hidden one does. A target torn down with it (the screen's own behaviour) gets
    // nothing on its way out; the pad, which stays, gets the release.
    GameObject* screen = canvas("Canvas");
    Pad* doomed = engine.createObject("ScreenPad", &screen->transform())->addComponent<Pad>();
    Button* b = button("Hold", screen, {.size = {300, 300}});
    b->onDown = {call("LeftMove")};
    // The first listener's target goes with the canvas and the second's stays; losing the first
    // must not keep the call from reaching the pad.
    b->onUp = {Call{Ref<Object>(doomed), "Click", {}}, call("StopCar")};
    ui.pointerDown({540, 960});
    frame();
    ASSERT_TRUE(b->pressed());
    engine.destroy(screen);
    EXPECT_EQ(clicks(), std::vector<std::string>{"LeftMove"})
        << "nothing before the end of the frame";
    frame();
    EXPECT_EQ(clicks(), (std::vector<std::string>{"LeftMove", "StopCar"}));
    ui.pointerUp();
    frame();
    EXPECT_EQ(clicks(), (std::vector<std::string>{"LeftMove", "StopCar"}))
        << "the finger's release belongs to a press the button no longer has";
}

TEST_F(UiTest, WiredThroughTheRegistryLikeASceneButton) {
    Button* b = button("Play", canvas("Canvas"), {.size = {300, 300}});
    const TypeInfo* type = registry().find("Button");
    ASSERT_NE(type, nullptr);
    // A list of calls, each itself a list of target, method name and argument, the last left empty
    // here. Setting the field by name must give the same working listener as assigning
    // call("Click") directly.
    ValueList wiring{Value(ValueList{Value(static_cast<Object*>(pad)), Value("Click"), Value()})};
    ASSERT_TRUE(type->field("onClick")->set(b, Value(wiring)));
    ui.tap(b->gameObject());
    frame();
    EXPECT_EQ(clicks(), (std::vector<std::string>{"Click"}));
}

}  // namespace
}  // namespace rl::test
