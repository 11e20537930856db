/*
 * Checks the bundle of headless services through its two views: the interfaces in platform, and
 * the typed pointers in headless that script and inspect the same objects. A test acts through one
 * view and looks through the other. Services that answer later share the queue given to
 * makeHeadlessPlatform, so their callbacks run in queue.drain().
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/HeadlessPlatform.h"

namespace rl {
namespace {

TEST(HeadlessPlatform, TypedAccessReachesTheBundlesObjects) {
    MainThreadQueue queue;
    HeadlessPlatform h = makeHeadlessPlatform(queue);
    HeadlessPlatform moved = std::move(h);  // the typed pointers survive a move
    Platform& p = moved.platform;
    HeadlessServices& s = moved.headless;

    p.haptics->play(HapticKind::Light);
    p.haptics->play(HapticKind::Failure);
    p.haptics->play(HapticKind::Failure);
    EXPECT_EQ(s.haptics->count(HapticKind::Light), 1);
    EXPECT_EQ(s.haptics->count(HapticKind::Warning), 0);
    // The kind comes from its name here, so the lookup is tied to the same counter that play()
    // raised twice.
    EXPECT_EQ(s.haptics->count(*hapticKindFromName("failure")), 2);

    EXPECT_FALSE(s.app->quitRequested());
    p.app->requestQuit();
    EXPECT_TRUE(s.app->quitRequested());
    EXPECT_EQ(p.app->kind(), PlatformKind::Android);
    // Changing the kind after the first check shows that the interface reads the live object, not
    // a value fixed when the bundle was made.
    s.app->setKind(PlatformKind::Desktop);
    EXPECT_EQ(p.app->kind(), PlatformKind::Desktop);

    p.urls->open("https://example.com/privacy");
    EXPECT_EQ(s.urls->lastUrl(), "https://example.com/privacy");
    // The casts bring both pointers to the interface type, so equality means one object behind
    // both views.
    EXPECT_EQ(static_cast<AdNetwork*>(s.ads), p.ads.get());
    EXPECT_EQ(static_cast<Cloud*>(s.cloud), p.cloud.get());
    EXPECT_EQ(static_cast<ConsentService*>(s.consent), p.consent.get());
}

// online is the input; the other two fields are what the test expects from it.
struct NetCase {
    bool online;
    NetworkReachability reachability;
    bool probeSucceeds;
};

class HeadlessNetwork : public ::testing::TestWithParam<NetCase> {};

TEST_P(HeadlessNetwork, NetSwitchDrivesProbeAndReachability) {
    const NetCase c = GetParam();
    MainThreadQueue queue;
    HeadlessPlatform h = makeHeadlessPlatform(queue);
    h.headless.setNetwork(c.online);
    EXPECT_EQ(h.platform.reachability->current(), c.reachability);

    std::optional<WebResponse> response;
    h.platform.web->get("https://www.example.com/", [&](const WebResponse& r) { response = r; });
    // Still empty before the drain: get() must not call back from inside itself.
    EXPECT_FALSE(response);
    queue.drain();
    ASSERT_TRUE(response);
    // Success means no error and status 200. Offline, an error is set and the status is 0, yet
    // lastUrl() still records the attempt.
    EXPECT_EQ(!response->error, c.probeSucceeds);
    EXPECT_EQ(response->status, c.probeSucceeds ? 200 : 0);
    EXPECT_EQ(h.headless.web->lastUrl(), "https://www.example.com/");
}

INSTANTIATE_TEST_SUITE_P(
    Switch, HeadlessNetwork,
    ::testing::Values(NetCase{true, NetworkReachability::LocalAreaNetwork, true},
                      NetCase{false, NetworkReachability::NotReachable, false}));

TEST(HeadlessPlatform, ProbeOfANonWebAddressFailsEvenOnline) {
    MainThreadQueue queue;
    HeadlessPlatform h = makeHeadlessPlatform(queue);
    std::optional<WebResponse> response;
    h.platform.web->get("gopher://example.com", [&](const WebResponse& r) { response = r; });
    queue.drain();
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->error);
}

TEST(HeadlessPlatform, CallbacksOfADestroyedBundleAreDropped) {
    MainThreadQueue queue;
    // The counter and the queue live outside the inner block, so they outlast the bundle and the
    // captured reference stays valid during the drain.
    int calls = 0;
    {
        HeadlessPlatform h = makeHeadlessPlatform(queue);
        h.platform.web->get("https://example.com", [&](const WebResponse&) { ++calls; });
        h.platform.ads->initialize([&] { ++calls; });
        h.platform.cloud->checkDependencies([&](const CloudCheck&) { ++calls; });
        h.platform.consent->loadForm([&](const ConsentFormResult&) { ++calls; });
    }
    // Without this check a count of 0 could also mean that nothing was ever queued. Entries do
    // remain after the bundle is gone, and draining them must not reach the callbacks.
    EXPECT_FALSE(queue.empty());
    queue.drain();
    EXPECT_EQ(calls, 0);
}

TEST(HapticKindNames, RoundTrip) {
    for (HapticKind k : {HapticKind::Light, HapticKind::Warning, HapticKind::Failure}) {
        EXPECT_EQ(hapticKindFromName(hapticKindName(k)), k);
    }
    EXPECT_EQ(hapticKindFromName("soft"), std::nullopt);
}

}  // namespace
}  // namespace rl
