/*
 * Checks that each call on the vibration controller reaches the platform's haptics as one pulse of
 * the right kind, counted by the headless player. Unlike the sound controller, this one does not
 * survive a load: the new scene's controller takes over Instance. A platform without haptics must
 * leave the calls harmless.
 */
#include "AudioGameFixture.h"

namespace game::test {
namespace {

using VibrationTest = AudioGame;
using rl::HapticKind;

TEST_F(VibrationTest, EachOperationPlaysItsKindOnce) {
    struct Case {
        void (VibrationController::*operation)();
        HapticKind kind;
    };
    const Case cases[] = {{&VibrationController::OnSoft, HapticKind::Light},
                          {&VibrationController::OnWarning, HapticKind::Warning},
                          {&VibrationController::OnLevelFailed, HapticKind::Failure}};
    load();
    // The sum over the three kinds must equal this running total, so an operation that also set
    // off another kind would be caught.
    int played = 0;
    for (const Case& c : cases) {
        (*VibrationController::Instance.*c.operation)();
        ++played;
        EXPECT_EQ(haptics->count(c.kind), 1);
        EXPECT_EQ(haptics->count(HapticKind::Light) + haptics->count(HapticKind::Warning) +
                      haptics->count(HapticKind::Failure),
                  played);
    }
}

// "Vibrate" is the callers' to check; the controller forwards whatever it reads.
TEST_F(VibrationTest, ForwardsWithoutReadingTheSetting) {
    prefs->setFloat("Vibrate", 1.0f);
    load();
    VibrationController::Instance->OnLevelFailed();
    EXPECT_EQ(haptics->count(HapticKind::Failure), 1);
}

TEST_F(VibrationTest, EveryLoadMakesANewControllerWithItsOwnPlayer) {
    load();
    // Held across the reload to show that the old controller is destroyed and not merely replaced
    // in Instance.
    rl::Ref<VibrationController> first = VibrationController::Instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(&first->DemoManager->gameObject(), &first->gameObject());
    engine.loadSceneNow(0);
    run(1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(VibrationController::Instance);
    VibrationController::Instance->OnSoft();
    EXPECT_EQ(haptics->count(HapticKind::Light), 1);
}

TEST_F(VibrationTest, WithoutAHapticsServiceNothingHappens) {
    // Done before the load so the controller starts without the service. The fixture's haptics
    // pointer dangles from here on and must not be used.
    platform.haptics.reset();
    load();
    VibrationController::Instance->OnWarning();
    EXPECT_EQ(rl::log::lastError(), "");
}

}  // namespace
}  // namespace game::test
