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

TEST(MyTimer, CountsDownOnceAndStopsAtExactlyZero) {
    rl::log::setEcho(false);
    rl::log::reset();
    rl::registerCoreTypes(rl::registry());
    registerGameTypes(rl::registry());
    MyTimer::timeRemaining = 30;
    MyTimer::timerIsRunning = false;

    rl::Engine engine;
    rl::GameObject* label = engine.createObject("Label");
    auto* text = label->addComponent<rl::Text>();
    label->addComponent<MyTimer>()->timeText = text;
    engine.frame(0.02f);
    EXPECT_EQ(text->text, "00:30");
    while (MyTimer::timerIsRunning) engine.frame(0.02f);
    EXPECT_EQ(MyTimer::timeRemaining, 0.0f);
    EXPECT_EQ(text->text, "00:00");
    EXPECT_EQ(rl::log::count("Time has run out!"), 1u);

    // A later scene load starts it again: one more log line, and its label, which the
    // scene starts at 00:30, reads 00:00 from the first frame on.
    engine.destroy(label);
    engine.frame(0.02f);
    rl::GameObject* again = engine.createObject("Label");
    auto* text2 = again->addComponent<rl::Text>();
    text2->text = "00:30";
    again->addComponent<MyTimer>()->timeText = text2;
    engine.frame(0.02f);
    EXPECT_EQ(text2->text, "00:00");
    engine.frame(0.02f);
    EXPECT_EQ(rl::log::count("Time has run out!"), 2u);
    EXPECT_EQ(text2->text, "00:00");
    EXPECT_EQ(MyTimer::timeRemaining, 0.0f);
}

TEST(MyTimer, ALastFrameThatLandsOnZeroStillEndsAt0000) {
    rl::log::setEcho(false);
    rl::registerCoreTypes(rl::registry());
    registerGameTypes(rl::registry());
    MyTimer::timeRemaining = 0.02f;  // the next 0.02 s frame leaves exactly 0, shown as 00:01
    MyTimer::timerIsRunning = false;

    rl::Engine engine;
    rl::GameObject* label = engine.createObject("Label");
    auto* text = label->addComponent<rl::Text>();
    label->addComponent<MyTimer>()->timeText = text;
    engine.frame(0.02f);
    engine.frame(0.02f);
    EXPECT_FALSE(MyTimer::timerIsRunning);
    EXPECT_EQ(text->text, "00:00");
}

}  // namespace
}  // namespace game
