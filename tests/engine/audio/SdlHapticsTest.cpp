#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/SdlHaptics.h"

namespace rl::test {
namespace {

// Without a game controller every pattern is a quiet no-op, the warning's delayed second
// pulse included, and nothing is logged.
TEST(SdlHaptics, WithoutAControllerEveryPatternDoesNothing) {
    log::setEcho(false);
    log::reset();
    {
        SdlHaptics haptics;
        for (HapticKind kind : {HapticKind::Light, HapticKind::Warning, HapticKind::Failure})
            haptics.play(kind);
        if (haptics.hasController()) GTEST_SKIP() << "a game controller is attached here";
    }
    EXPECT_EQ(log::lastError(), "");
}

}  // namespace
}  // namespace rl::test
