#include <cmath>

#include "tests/engine/ui/UiFixture.h"

namespace rl::test {
namespace {

constexpr float kTol = 0.01f;

void expectRect(const ScreenRect& got, const ScreenRect& want) {
    EXPECT_NEAR(got.x, want.x, kTol);
    EXPECT_NEAR(got.y, want.y, kTol);
    EXPECT_NEAR(got.width, want.width, kTol);
    EXPECT_NEAR(got.height, want.height, kTol);
}

// A child placed in a frame that stretches over the canvas with a 40 px margin; the
// expected rects are worked out by hand for each screen.
struct LayoutCase {
    const char* name;
    Placement child;
    ScreenRect at1080x1920;
    ScreenRect at1920x1080;  // landscape: the canvas expands to 3413.33 x 1920
};

const Placement kFrame{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80}};

const LayoutCase kLayoutCases[] = {
    {"centred",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
     {440, 910, 200, 100},
     {903.75f, 511.875f, 112.5f, 56.25f}},
    {"top left corner",
     {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100}},
     {50, 60, 200, 100},
     {28.125f, 33.75f, 112.5f, 56.25f}},
    {"bottom right corner",
     {{1, 0}, {1, 0}, {1, 0}, {-10, 20}, {100, 50}},
     {930, 1810, 100, 50},
     {1835.625f, 1018.125f, 56.25f, 28.125f}},
    {"stretched across",
     {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {-100, 80}},
     {90, 820, 900, 80},
     {50.625f, 461.25f, 1818.75f, 45}},
};

TEST_F(UiTest, LayoutFollowsAnchorsPivotAndScreen) {
    GameObject* root = canvas("Canvas");
    GameObject* frameObject = box("Frame", root, kFrame);
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        GameObject* child = box(c.name, frameObject, c.child);

        ui.setScreenSize(1080, 1920);
        expectRect(rectOf(child), c.at1080x1920);

        ui.setScreenSize(540, 960);  // the same portrait layout at half the pixels
        const ScreenRect& r = c.at1080x1920;
        expectRect(rectOf(child), {r.x / 2, r.y / 2, r.width / 2, r.height / 2});

        ui.setScreenSize(1920, 1080);
        expectRect(rectOf(child), c.at1920x1080);
    }
}

struct ScaleCase {
    ScreenMatchMode mode;
    float match;
    int width, height;
    float scale;
};

TEST_F(UiTest, CanvasScaleByMatchMode) {
    const ScaleCase cases[] = {
        {ScreenMatchMode::Expand, 0, 1080, 1920, 1},
        {ScreenMatchMode::Expand, 0, 540, 960, 0.5f},
        {ScreenMatchMode::Expand, 0, 1080, 2340, 1},  // a taller phone keeps the width
        {ScreenMatchMode::Expand, 0, 1920, 1080, 0.5625f},
        {ScreenMatchMode::MatchWidthOrHeight, 0, 1920, 1080, 1920.0f / 1080},
        {ScreenMatchMode::MatchWidthOrHeight, 1, 1920, 1080, 0.5625f},
        {ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1920, 1080, 1},
        {ScreenMatchMode::MatchWidthOrHeight, 0.5f, 540, 960, 0.5f},
    };
    auto* c = canvas("Canvas")->getComponent<Canvas>();
    for (const ScaleCase& s : cases) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        c->screenMatchMode = s.mode;
        c->setMatchWidthOrHeight(s.match);
        ui.setScreenSize(s.width, s.height);
        EXPECT_NEAR(c->scaleFactor(), s.scale, 1e-4f);
        c->apply();
        EXPECT_NEAR(c->transform().position().x, s.width / 2.0f, kTol);
    }
}

TEST_F(UiTest, OutsideMoveOfTheTransformBecomesTheAnchoredPosition) {
    GameObject* root = canvas("Canvas");
    GameObject* flyer = box("Flyer", root, {{0, 1}, {0, 1}, {0.5f, 0.5f}, {100, -100}, {50, 50}});
    // A tween moves it in world space (screen pixels, y up, under a canvas).
    flyer->transform().setPosition({540, 960, 0});
    EXPECT_NEAR(flyer->getComponent<UIRect>()->anchoredPosition().x, 540, kTol);
    EXPECT_NEAR(flyer->getComponent<UIRect>()->anchoredPosition().y, -960, kTol);
    ui.setScreenSize(540, 960);
    Vec2 centre = rectOf(flyer).center();
    EXPECT_NEAR(centre.x, 270, kTol);
    EXPECT_NEAR(centre.y, 480, kTol);
}

// The frame's layout pass, without asking a rect for its place: a rect follows a change of
// the tree above it (a rect given to a plain parent, a move to another frame) at the next
// frame, while objects made and destroyed outside the canvas leave it as it was.
TEST_F(UiTest, TheFramesLayoutFollowsChangesOfTheTreeAboveARect) {
    GameObject* root = canvas("Canvas");
    GameObject* holder = engine.createObject("Holder", &root->transform());
    const Placement topRight{{1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10}};
    GameObject* corner = box("Corner", holder, topRight);
    GameObject* wide =
        box("Wide", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}});
    auto local = [&] { return corner->transform().localPosition().xy(); };
    engine.frame(0.02f);
    EXPECT_NEAR(local().x, 0, kTol) << "a plain parent lays out about its origin";
    for (int i = 0; i < 3; ++i) engine.destroy(engine.createObject("Elsewhere"));
    engine.frame(0.02f);
    holder->addComponent<UIRect>();  // 100 x 100 about its centre
    engine.frame(0.02f);
    EXPECT_NEAR(local().x, 50, kTol);
    EXPECT_NEAR(local().y, 50, kTol);
    corner->transform().setParent(&wide->transform(), false);
    engine.frame(0.02f);
    EXPECT_NEAR(local().x, 200, kTol);
    EXPECT_NEAR(local().y, 20, kTol);
}

TEST_F(UiTest, RectsOutsideACanvasAreNotOnScreen) {
    GameObject* loose = engine.createObject("Loose");
    auto* rect = loose->addComponent<UIRect>();
    EXPECT_FALSE(rect->screenRect().has_value());
    EXPECT_FALSE(rect->containsScreenPoint({0, 0}));
}

TEST_F(UiTest, NonFiniteLayoutValuesAreRefused) {
    GameObject* child = box("Child", canvas("Canvas"), {});
    auto* rect = child->getComponent<UIRect>();
    rect->setSizeDelta({NAN, 10});
    rect->setAnchoredPosition({INFINITY, 0});
    EXPECT_EQ(rect->sizeDelta(), (Vec2{100, 100}));
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(log::errorCount("UIRect: refused a non-finite sizeDelta"), 1u);
}

}  // namespace
}  // namespace rl::test
