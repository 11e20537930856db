// The crane's swing over the game clock, and the floor segment's driver that moves its cranes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/scenery/Crane.h"

namespace game {
namespace {

TEST(CrainRot, SwingsBetweenItsLimitsOnTheGameClock) {
    struct Case {
        float speed, range;
        double seconds;
        float angle;
    };
    const Case cases[] = {
        {30, 30, 0.0, -30},  {30, 30, 1.0, 0},   {30, 30, 2.0, 30}, {30, 30, 3.0, 0},
        {30, 30, 4.0, -30},  {30, 30, 0.5, -15}, {30, 30, 2.5, 15}, {30, 30, 400.0, -30},
        {30, 30, 401.5, 15}, {60, 30, 1.0, 30},  {30, 10, 1.0, 0},  {45, 15, 0.5, 7.5},
        {30, 0, 3.0, 0},     {30, 30, -1.0, 0},
    };
    for (const Case& c : cases) {
        CrainRot crane;
        crane.rotationSpeed = c.speed;
        crane.rotationRange = c.range;
        EXPECT_NEAR(crane.angleAt(c.seconds), c.angle, 1e-3)
            << "speed " << c.speed << " range " << c.range << " at " << c.seconds << " s";
    }
}

// A segment turned by 10 degrees carrying three cranes (one swinging faster, one switched
// off), each with a cab that copies its jib; and a crane outside the segment.
TEST(CraneSwing, SwingsEveryLiveCraneBelowItAndTurnsTheCabsAfter) {
    rl::log::setEcho(false);
    rl::Engine engine;
    rl::GameObject* segment = engine.createObject("Segment");
    segment->transform().setLocalRotation(10);
    segment->addComponent<CraneSwing>();
    struct Crane {
        CrainRot* jib;
        rl::GameObject* cab;
    };
    auto crane = [&](rl::Transform* parent, float speed) {
        rl::GameObject* prop = engine.createObject("Crane", parent);
        rl::GameObject* jib = engine.createObject("Jib", &prop->transform());
        auto* swing = jib->addComponent<CrainRot>();
        swing->rotationSpeed = speed;
        rl::GameObject* cab = engine.createObject("Cab", &prop->transform());
        cab->addComponent<MyRotetion>()->roteter = jib;
        return Crane{swing, cab};
    };
    Crane slow = crane(&segment->transform(), 30);
    Crane fast = crane(&segment->transform(), 60);
    Crane off = crane(&segment->transform(), 30);
    off.jib->setEnabled(false);
    Crane outside = crane(nullptr, 30);

    auto run = [&](float seconds) {
        for (int i = 0; i < std::lround(seconds * 50); ++i) engine.frame(0.02f);
    };
    run(0.5f);
    EXPECT_NEAR(slow.jib->transform().rotation(), -15, 1e-3);
    EXPECT_NEAR(slow.cab->transform().rotation(), -15, 1e-3);
    EXPECT_NEAR(fast.jib->transform().rotation(), 0, 1e-3);
    EXPECT_NEAR(fast.cab->transform().rotation(), 0, 1e-3);
    EXPECT_NEAR(off.jib->transform().rotation(), 10, 1e-3);  // left as the segment holds it
    EXPECT_NEAR(outside.jib->transform().rotation(), 0, 1e-3);
    run(0.5f);
    EXPECT_NEAR(slow.jib->transform().rotation(), 0, 1e-3);
    EXPECT_NEAR(fast.cab->transform().rotation(), 30, 1e-3);
}

}  // namespace
}  // namespace game
