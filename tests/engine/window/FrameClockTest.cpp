#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/window/FrameClock.h"

namespace rl::test {
namespace {

TEST(FrameClock, DeltasAreClampedToWhatTheGameCanTake) {
    struct Row {
        double seconds;
        float delta;
    };
    const Row rows[] = {
        {-0.5, 0.0f},                        // a counter that went backwards
        {0.0, 0.0f},                         //
        {1.0 / 60, 1.0f / 60}, {0.1, 0.1f},  // the longest frame
        {5.0, 0.1f},                         // a stall
    };
    for (const Row& row : rows) EXPECT_FLOAT_EQ(FrameClock::clampDelta(row.seconds), row.delta);
}

TEST(FrameClock, TicksMeasureTheRealTimeBetweenThem) {
    FrameClock clock;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const float first = clock.tick();
    const float second = clock.tick();
    EXPECT_GE(first, 0.019f);
    EXPECT_LE(first, static_cast<float>(FrameClock::kMaxDelta));
    EXPECT_LT(second, first);  // measured from the previous tick, not from the start
}

TEST(FramePacer, KeepsFramesAtLeastOnePeriodApart) {
    FramePacer pacer(200);  // 5 ms
    const double first = pacer.wait();
    double previous = first;
    for (int k = 0; k < 5; ++k) {
        const double now = pacer.wait();
        EXPECT_GE(now - previous, pacer.period() - 1e-6);
        previous = now;
    }
    EXPECT_GE(previous - first, 5 * pacer.period() - 1e-6);
}

TEST(FramePacer, ALateFrameDoesNotMakeTheNextOnesHurry) {
    FramePacer pacer(200);
    pacer.wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // six periods late
    const double late = pacer.wait();
    // The frames after a late one are a full period apart again, not bunched up.
    const double next = pacer.wait();
    EXPECT_GE(next - late, pacer.period() - 1e-6);
}

TEST(FramePacer, RefusesARateThatIsNotPositive) {
    EXPECT_DOUBLE_EQ(FramePacer(0).period(), 1.0 / 60);
    EXPECT_DOUBLE_EQ(FramePacer(-30).period(), 1.0 / 60);
}

}  // namespace
}  // namespace rl::test
