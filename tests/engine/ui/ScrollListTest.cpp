// The snapping scroll list: drags, flicks, snaps, steps by key and wheel, and the cells
// of its pool, on a list of 800 x 300 reference pixels centred on a 1080 x 1920 screen.
#include <string>
#include <vector>

#include "engine/ui/ScrollList.h"
#include "engine/ui/Scroller.h"
#include "tests/engine/ui/UiFixture.h"

namespace rl::test {
namespace {

struct Ctx {
    int clicks = 0;
};

class NumberCell final : public ScrollListCell<int, Ctx> {
  public:
    int shown = -1;
    int contentUpdates = 0;
    float place = -1;
    void updateContent(const int& item) override {
        shown = item;
        ++contentUpdates;
    }
    void updatePosition(float position) override { place = position; }
};

// Cells are plain objects with a rect and the cell behaviour.
class CellTemplate final : public Template {
  public:
    CellTemplate() : Template("NumberCell") {}
    GameObject* instantiate(Engine& engine, Transform* parent) const override {
        GameObject* object = engine.createObject("Cell", parent);
        object->addComponent<UIRect>()->setSizeDelta({100, 100});
        object->addComponent<NumberCell>();
        ++made;
        return object;
    }
    mutable int made = 0;
};

class NumberList final : public ScrollList<int, Ctx> {
  public:
    const CellTemplate* source = nullptr;
    std::vector<int> settled;
    void show(std::vector<int> items) {
        updateContents(std::move(items));
        if (scroller) scroller->setTotalCount(static_cast<int>(this->items().size()));
    }
    void wire() {
        scroller->onValueChanged = [this](float p) { updatePosition(p); };
        scroller->onSelectionChanged = [this](int i) { settled.push_back(i); };
    }
    NumberCell* cellShowing(int item) {
        for (auto& c : pool())
            if (c && c->gameObject().activeSelf() &&
                static_cast<NumberCell*>(c.get())->shown == item)
                return static_cast<NumberCell*>(c.get());
        return nullptr;
    }

  protected:
    const Template* cellTemplate() const override { return source; }
};

class ScrollListTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* root = canvas("Canvas");
        GameObject* area = panel("List", root, {.size = {800, 300}});
        scroller = area->addComponent<Scroller>();
        scroller->scrollSensitivity = 4;  // 200 reference pixels an entry
        list = area->addComponent<NumberList>();
        list->source = &cells;
        list->scroller = scroller;
        list->wire();
        list->show({10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs frames until the list rests (at most five seconds).
    void settle() {
        for (int i = 0; i < 300 && scroller->moving(); ++i) frame();
    }

    CellTemplate cells;
    Scroller* scroller = nullptr;
    NumberList* list = nullptr;
};

TEST_F(ScrollListTest, CellsComeFromAPoolAndSitAtTheirPlaceInTheRange) {
    // At position 0 with cells 0.25 apart: entries 0, 1 and 2 at 0.5, 0.75 and 1.
    EXPECT_EQ(list->cellShowing(10)->place, 0.5f);
    EXPECT_EQ(list->cellShowing(11)->place, 0.75f);
    EXPECT_EQ(list->cellShowing(12)->place, 1.0f);
    EXPECT_EQ(list->cellShowing(13), nullptr);
    EXPECT_EQ(list->cellShowing(10)->index(), 0);
    EXPECT_EQ(list->cellShowing(10)->context(), &list->context());

    // Scrolling through all ten entries never needs more than five cells.
    scroller->scrollTo(9, 1.0f, Ease::Linear);
    settle();
    EXPECT_LE(cells.made, 5);
    EXPECT_EQ(list->cellShowing(19)->place, 0.5f);
    EXPECT_EQ(list->cellShowing(17)->place, 0.0f);
    EXPECT_EQ(list->cellShowing(16), nullptr);
    const int before = list->cellShowing(18)->contentUpdates;
    list->show({20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
    EXPECT_NE(list->cellShowing(29), nullptr) << "new entries redraw the shown cells";
    EXPECT_EQ(list->cellShowing(28)->contentUpdates, before + 1);
}

TEST_F(ScrollListTest, ADragFollowsThePointerAndASlowReleaseSnapsToTheNearestEntry) {
    // The screen is at the reference size: 200 pixels an entry.
    struct Case {
        float dragTo;  // screen x, from a press at 540
        int settles;
    };
    const Case cases[] = {
        {540 - 200 * 1.3f, 1},  // a little past one entry
        {540 - 200 * 1.6f, 2},  // past half way to the second
        {540 + 200 * 0.8f, 0},  // back beyond the first: it springs back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragTo);
        scroller->jumpTo(0);
        list->settled.clear();
        ui.pointerDown({540, 960});
        ui.pointerMove({(540 + c.dragTo) / 2, 960});
        frame();
        ui.pointerMove({c.dragTo, 960});
        frames(30);  // held still: the flick dies away
        if (c.settles > 0) {
            EXPECT_NEAR(scroller->position(), (540 - c.dragTo) / 200, 1e-3f);
        } else {
            EXPECT_LT(scroller->position(), 0) << "past the end it gives less";
        }
        ui.pointerUp();
        settle();
        EXPECT_EQ(scroller->position(), static_cast<float>(c.settles));
        ASSERT_FALSE(list->settled.empty());
        EXPECT_EQ(list->settled.back(), c.settles);
    }
}

TEST_F(ScrollListTest, AFlickCarriesOnAndSlowsDownBeforeItSnaps) {
    ui.pointerDown({800, 960});
    for (int x = 760; x >= 560; x -= 40) {
        ui.pointerMove({static_cast<float>(x), 960});
        frame();
    }
    ui.pointerUp();
    frame();
    const float released = scroller->position();
    EXPECT_GT(released, 240.0f / 200) << "one frame after the release it has gone on";
    EXPECT_GT(scroller->velocity(), 1) << "a quick release keeps its speed";
    settle();
    EXPECT_GE(scroller->position(), 2) << "the flick went on well past the release";
    EXPECT_EQ(scroller->position(), std::round(scroller->position()));
    EXPECT_EQ(list->settled.back(), static_cast<int>(scroller->position()));
    EXPECT_EQ(list->cellShowing(10 + list->settled.back())->place, 0.5f);

    // A hard flick towards the start stops at the first entry.
    ui.pointerDown({300, 960});
    for (int x = 400; x <= 1000; x += 100) {
        ui.pointerMove({static_cast<float>(x), 960});
        frame();
    }
    ui.pointerUp();
    settle();
    EXPECT_EQ(scroller->position(), 0);
}

TEST_F(ScrollListTest, KeysAndTheWheelStepOneEntryAndStopAtTheEnds) {
    struct Case {
        const char* input;
        int from;
        int to;
    };
    const Case cases[] = {
        {"Right", 0, 1}, {"Left", 4, 3},       {"Left", 0, 0},
        {"Right", 9, 9}, {"wheel down", 2, 3}, {"wheel up", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " from " + std::to_string(c.from));
        scroller->jumpTo(c.from);
        std::string input = c.input;
        if (input == "wheel down")
            ui.wheel(-1);
        else if (input == "wheel up")
            ui.wheel(1);
        else
            ui.keyDown(input == "Right" ? Key::Right : Key::Left);
        frame();
        if (input == "Right" || input == "Left")
            ui.keyUp(input == "Right" ? Key::Right : Key::Left);
        settle();
        EXPECT_EQ(scroller->position(), static_cast<float>(c.to));
    }

    // A hidden list does not listen.
    scroller->jumpTo(4);
    list->gameObject().setActive(false);
    ui.keyDown(Key::Right);
    frames(30);
    ui.keyUp(Key::Right);
    list->gameObject().setActive(true);
    frames(30);
    EXPECT_EQ(scroller->position(), 4);
}

TEST_F(ScrollListTest, ScrollToEasesOverItsDurationAndCallsBackOnArrival) {
    bool arrived = false;
    scroller->scrollTo(4, 0.5f, Ease::CubicOut, [&] { arrived = true; });
    EXPECT_EQ(list->settled.back(), 4) << "the index is reported as the scroll begins";
    frames(15);  // a quarter of a second: the cubic ease-out is 7/8 of the way
    EXPECT_NEAR(scroller->position(), 4 * 0.875f, 0.01f);
    EXPECT_FALSE(arrived);
    frames(16);
    EXPECT_EQ(scroller->position(), 4);
    EXPECT_TRUE(arrived);

    // Out-of-range targets are held to the entries.
    scroller->scrollTo(40, 0, Ease::Linear);
    frame();
    EXPECT_EQ(scroller->position(), 9);
    scroller->scrollTo(-3, 0, Ease::Linear);
    frame();
    EXPECT_EQ(scroller->position(), 0);
}

}  // namespace
}  // namespace rl::test
