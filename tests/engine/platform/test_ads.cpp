/*
 * HeadlessAdNetwork, a scripted ad network without a real provider, is tested for the order and
 * timing of its events. Requests change the ad's state at once, but callbacks wait in the
 * main-thread queue until a drain. A full-screen ad goes from Loading to Ready to Open and then
 * back to None, and a banner shows itself once loaded. The fixture holds the queue, the network
 * and a list of event names, which the tests compare after each drain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/HeadlessAdNetwork.h"
#include "tests/engine/platform/AdEventLog.h"

namespace rl {
namespace {

class HeadlessAds : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setEcho(false);
        log::reset();
    }

    // Loads one full-screen ad of `kind` and drains until it has reported back.
    AdLoadResult load(AdKind kind) {
        AdLoadResult result;
        // The callback writes to a local variable, which is valid because the drain below delivers
        // it before load returns. Without fill, the returned result has an error and no ad.
        auto done = [&](const AdLoadResult& r) { result = r; };
        if (kind == AdKind::Interstitial) {
            ads.loadInterstitial("unit/inter", {{"game"}}, done);
        } else {
            ads.loadRewarded("unit/rewarded", {}, done);
        }
        queue.drain();
        return result;
    }

    // Event handlers that write their name into `events`.
    FullScreenAdEvents recorder() { return test::logAdEvents(events, "failed:"); }

    // The network is built from the queue, so the queue must be declared first: members are built
    // in this order and destroyed in reverse.
    MainThreadQueue queue;
    HeadlessAdNetwork ads{queue};
    std::vector<std::string> events;
};

struct FillCase {
    AdKind kind;
    bool fill;
};

// HeadlessAds already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class HeadlessAdsFill : public HeadlessAds, public ::testing::WithParamInterface<FillCase> {};

TEST_P(HeadlessAdsFill, LoadReportsOnTheNextDrainAsTheFillSays) {
    const FillCase c = GetParam();
    ads.setFill(c.fill);
    bool called = false;
    AdLoadResult result;
    auto done = [&](const AdLoadResult& r) {
        called = true;
        result = r;
    };
    if (c.kind == AdKind::Interstitial) {
        ads.loadInterstitial("unit/inter", {}, done);
    } else {
        ads.loadRewarded("unit/rewarded", {}, done);
    }
    // A lambda and not a stored value, because the state is read twice: Loading before the drain,
    // and Ready or None after it.
    auto state = [&] {
        return c.kind == AdKind::Interstitial ? ads.interstitial() : ads.rewarded();
    };
    EXPECT_FALSE(called);
    EXPECT_EQ(state(), FullScreenState::Loading);

    ads.setFill(!c.fill);  // too late: the outcome was fixed by the request
    queue.drain();

    ASSERT_TRUE(called);
    // Exactly one of ad and error is set. The handle tests false without fill, and such a handle
    // cannot be shown.
    EXPECT_EQ(static_cast<bool>(result.ad), c.fill);
    EXPECT_EQ(result.error.has_value(), !c.fill);
    EXPECT_EQ(ads.canShow(result.ad), c.fill);
    EXPECT_EQ(state(), c.fill ? FullScreenState::Ready : FullScreenState::None);
    // Requests are counted, not successes, so a load without fill counts as well.
    EXPECT_EQ(ads.loadCount(c.kind), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeadlessAdsFill,
                         ::testing::Values(FillCase{AdKind::Interstitial, true},
                                           FillCase{AdKind::Interstitial, false},
                                           FillCase{AdKind::Rewarded, true},
                                           FillCase{AdKind::Rewarded, false}));

TEST_F(HeadlessAds, InitializeCompletesOnlyOnTheNextDrain) {
    int completions = 0;
    ads.initialize([&] { ++completions; });
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(ads.initialized());
    queue.drain();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(ads.initialized());
}

TEST_F(HeadlessAds, InterstitialEventsArriveAfterDrainsInOrder) {
    AdId ad = load(AdKind::Interstitial).ad;
    // The handlers must be set after loading, which yields the handle, and before the drain that
    // delivers the events.
    ads.setEvents(ad, recorder());

    ads.show(ad, {});
    EXPECT_TRUE(events.empty());  // never from inside show
    // The state changes inside show, ahead of the events, so a second show is ruled out even
    // before the first drain.
    EXPECT_EQ(ads.interstitial(), FullScreenState::Open);
    EXPECT_FALSE(ads.canShow(ad));
    queue.drain();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression"}));

    EXPECT_FALSE(ads.rewardOpenAd());  // an interstitial pays nothing
    EXPECT_TRUE(ads.clickOpenAd());
    EXPECT_TRUE(ads.closeOpenAd());
    // The click and the close were both accepted, but their events are still queued, so the list
    // holds the two earlier entries.
    EXPECT_EQ(events.size(), 2u);
    queue.drain();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "clicked", "closed"}));

    // Shown once: the ad is spent, and closing again finds nothing open.
    EXPECT_EQ(ads.interstitial(), FullScreenState::None);
    EXPECT_FALSE(ads.canShow(ad));
    EXPECT_FALSE(ads.closeOpenAd());
    // The handlers still work for a spent ad: showing it again reports a failure through them and
    // opens nothing.
    ads.show(ad, {});
    queue.drain();
    EXPECT_EQ(events.back(), "failed:The ad is not ready to be shown.");
}

TEST_F(HeadlessAds, RewardIsPaidOnceWhileTheRewardedAdIsOpen) {
    EXPECT_FALSE(ads.rewardOpenAd());  // nothing open
    AdId ad = load(AdKind::Rewarded).ad;
    ads.setEvents(ad, recorder());
    // The reward is set before show, and std::to_string prints six decimals, so 2.5 appears as
    // 2.500000 in the expected list.
    ads.setReward({"gems", 2.5});
    ads.show(ad, [&](const AdReward& reward) {
        events.push_back("reward:" + reward.type + ":" + std::to_string(reward.amount));
    });
    queue.drain();

    // The first call pays and the second returns false although the ad is still open. The payment
    // is queued like the other events and arrives between the impression and the close.
    EXPECT_TRUE(ads.rewardOpenAd());
    EXPECT_FALSE(ads.rewardOpenAd());
    EXPECT_TRUE(ads.closeOpenAd());
    queue.drain();
    EXPECT_EQ(events,
              (std::vector<std::string>{"opened", "impression", "reward:gems:2.500000", "closed"}));
    EXPECT_FALSE(ads.rewardOpenAd());  // closed ads pay nothing
}

TEST_F(HeadlessAds, CloseHandlerMayDestroyItsAdAndLoadTheNext) {
    AdId first = load(AdKind::Rewarded).ad;
    AdId next;
    FullScreenAdEvents e;
    // This runs inside a drain, while the network is delivering an event of the very ad being
    // destroyed. The new request must survive that, and its handle must differ from the old one.
    e.onClosed = [&] {
        ads.destroy(first);
        ads.loadRewarded("unit/rewarded", {}, [&](const AdLoadResult& r) { next = r.ad; });
    };
    ads.setEvents(first, e);
    ads.show(first, {});
    queue.drain();
    ads.closeOpenAd();
    queue.drain();

    EXPECT_FALSE(ads.exists(first));
    // The load was requested during the last drain and is still pending after it, so work queued
    // from a handler waits for the following drain.
    EXPECT_EQ(ads.rewarded(), FullScreenState::Loading);
    queue.drain();
    EXPECT_TRUE(next);
    EXPECT_NE(next, first);
    EXPECT_EQ(ads.rewarded(), FullScreenState::Ready);
}

TEST_F(HeadlessAds, OnlyOneFullScreenAdOpensAtATime) {
    AdId rewarded = load(AdKind::Rewarded).ad;
    AdId inter = load(AdKind::Interstitial).ad;
    // Only the interstitial gets handlers, so the opening events of the rewarded ad leave nothing
    // in the list and the refusal stands alone.
    ads.setEvents(inter, recorder());
    ads.show(rewarded, {});
    ads.show(inter, {});
    queue.drain();
    EXPECT_EQ(events,
              (std::vector<std::string>{"failed:Another full-screen ad is already showing."}));
    // A refused ad is not spent: it stays Ready and can be shown later.
    EXPECT_EQ(ads.interstitial(), FullScreenState::Ready);
    EXPECT_EQ(ads.rewarded(), FullScreenState::Open);
}

TEST_F(HeadlessAds, DestroyedAdDropsItsPendingEvents) {
    AdId ad = load(AdKind::Interstitial).ad;
    ads.setEvents(ad, recorder());
    ads.show(ad, {});
    // The opening events are already queued here. Destroying the ad before the drain drops them
    // and frees the interstitial slot at once.
    ads.destroy(ad);
    queue.drain();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ads.exists(ad));
    EXPECT_FALSE(ads.canShow(ad));
    EXPECT_EQ(ads.interstitial(), FullScreenState::None);
}

TEST_F(HeadlessAds, BannerLoadsShowsItselfHidesAndIsDestroyed) {
    BannerEvents e;
    e.onLoaded = [&] { events.push_back("loaded"); };
    e.onImpression = [&] { events.push_back("impression"); };
    // No show call is needed for a banner: once the load is delivered it becomes visible and
    // reports an impression.
    AdId banner = ads.loadBanner("unit/banner", e);
    EXPECT_EQ(ads.banner(), BannerState::Loading);
    EXPECT_TRUE(events.empty());
    queue.drain();
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression"}));
    EXPECT_EQ(ads.banner(), BannerState::Shown);

    // Hiding and showing take effect immediately, with no drain in between.
    ads.hideBanner(banner);
    EXPECT_EQ(ads.banner(), BannerState::Hidden);
    ads.showBanner(banner);
    EXPECT_EQ(ads.banner(), BannerState::Shown);
    ads.destroy(banner);
    EXPECT_EQ(ads.banner(), BannerState::None);
    ads.showBanner(banner);  // a dead handle does nothing
    EXPECT_EQ(ads.banner(), BannerState::None);
    EXPECT_EQ(ads.loadCount(AdKind::Banner), 1);
}

TEST_F(HeadlessAds, BannerHiddenWhileLoadingStaysHidden) {
    AdId banner = ads.loadBanner("unit/banner", {});
    // The wish to hide is kept while the load is pending, so the finished load does not bring the
    // banner on screen.
    ads.hideBanner(banner);
    queue.drain();
    EXPECT_EQ(ads.banner(), BannerState::Hidden);
}

TEST_F(HeadlessAds, BannerWithoutFillFailsOncePerDrainWhenReloadedFromItsHandler) {
    ads.setFill(false);
    AdId banner;
    std::vector<std::string> errors;
    // A std::function lets the lambda call itself by name through the reference capture. The
    // handler can use banner because a load never reports from inside loadBanner, so the handle is
    // already assigned.
    std::function<void()> loadBanner = [&] {
        BannerEvents e;
        e.onFailedToLoad = [&](const std::string& error) {
            errors.push_back(error);
            ads.destroy(banner);
            loadBanner();
        };
        banner = ads.loadBanner("unit/banner", e);
    };
    loadBanner();
    queue.drain();
    queue.drain();
    // The first call makes load 1. Drain one fails it and starts load 2; drain two fails that and
    // starts load 3, which is still Loading. That gives two errors and three requests, and no
    // endless loop within one drain.
    EXPECT_EQ(errors, (std::vector<std::string>{"No fill.", "No fill."}));
    EXPECT_EQ(ads.banner(), BannerState::Loading);
    EXPECT_EQ(ads.loadCount(AdKind::Banner), 3);

    ads.setFill(true);
    // The pending request was made without fill and would still fail, so it is destroyed and a new
    // one is made under the new setting.
    ads.destroy(banner);
    loadBanner();
    queue.drain();
    EXPECT_EQ(ads.banner(), BannerState::Shown);
}

}  // namespace
}  // namespace rl
