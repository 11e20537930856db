// The countdown label and its one stop per app launch.
#include <gtest/gtest.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"
#include "game/GameTypes.h"
#include "game/flow/MyTimer.h"

namespace game {
namespace {

TEST(MyTimer, FormatShowsTheTimeLeftRoundedUp) {
    const std::pair<float, const char*> cases[] = {
        {29.98f, "00:30"},  {30.0f, "00:31"}, {0.5f, "00:01"},
        {-0.005f, "00:00"}, {59.5f, "01:00"}, {125.2f, "02:06"},
    };
    for (auto [seconds, want] : cases) EXPECT_EQ(MyTimer::format(seconds), want) << seconds;
}

// The countdown of a fresh app process with `remaining` seconds left, and its labels.
class Countdown {
  public:
    explicit Countdown(float remaining) {
        rl::log::setEcho(false);
        rl::log::reset();
        rl::registerCoreTypes(rl::registry());
        registerGameTypes(rl::registry());
        MyTimer::timeRemaining = remaining;
        MyTimer::timerIsRunning = false;
    }
    // A label with a countdown, as a scene load makes it; `text` is the scene's own.
    rl::Text* addLabel(const char* text = "") {
        label = engine.createObject("Label");
        auto* shown = label->addComponent<rl::Text>();
        shown->text = text;
        label->addComponent<MyTimer>()->timeText = shown;
        return shown;
    }
    void frame() { engine.frame(0.02f); }

    rl::Engine engine;
    rl::GameObject* label = nullptr;
};

TEST(MyTimer, CountsDownOnceAndStopsAtExactlyZero) {
    Countdown countdown(30);
    rl::Text* text = countdown.addLabel();
    countdown.frame();
    EXPECT_EQ(text->text, "00:30");
    while (MyTimer::timerIsRunning) countdown.frame();
    EXPECT_EQ(MyTimer::timeRemaining, 0.0f);
    EXPECT_EQ(text->text, "00:00");
    EXPECT_EQ(rl::log::count("Time has run out!"), 1u);

    // A later scene load starts it again: one more log line, and its label, which the
    // scene starts at 00:30, reads 00:00 from the first frame on.
    countdown.engine.destroy(countdown.label);
    countdown.frame();
    rl::Text* again = countdown.addLabel("00:30");
    countdown.frame();
    EXPECT_EQ(again->text, "00:00");
    countdown.frame();
    EXPECT_EQ(rl::log::count("Time has run out!"), 2u);
    EXPECT_EQ(again->text, "00:00");
    EXPECT_EQ(MyTimer::timeRemaining, 0.0f);
}

TEST(MyTimer, ALastFrameThatLandsOnZeroStillEndsAt0000) {
    Countdown countdown(0.02f);  // the next 0.02 s frame leaves exactly 0, shown as 00:01
    rl::Text* text = countdown.addLabel();
    countdown.frame();
    countdown.frame();
    EXPECT_FALSE(MyTimer::timerIsRunning);
    EXPECT_EQ(text->text, "00:00");
}

}  // namespace
}  // namespace game
