// The crane's swing over the game clock.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace game
