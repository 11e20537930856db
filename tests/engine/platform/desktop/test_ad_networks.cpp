// The rules every ad network keeps, run over each backend: the headless one the scripts
// drive and the desktop test network drawn in the window.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/HeadlessAdNetwork.h"
#include "engine/platform/desktop/DesktopAdNetwork.h"
#include "engine/platform/desktop/DesktopServices.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/platform/AdEventLog.h"

namespace rl::test {
namespace {

// Each backend as the suite drives it: a network whose loads fill or not, a way to let
// everything asked so far arrive, and the player earning the open rewarded ad's reward.
struct HeadlessBackend {
    void start(bool fill) {
        // A second start() swaps in a fresh network, so load counts, ad states and fill from the
        // earlier one do not carry over.
        network = std::make_unique<HeadlessAdNetwork>(queue);
        network->setFill(fill);
    }
    void settle() {
        // Drains more than once, so that work queued by a callback during one drain gets its turn
        // before the test looks at the results.
        for (int i = 0; i < 3; ++i) queue.drain();
    }
    // This backend pays only when told to, and the call must find a rewarded ad open, or the
    // expectation fails.
    void earnReward() { EXPECT_TRUE(network->rewardOpenAd()); }

    // Declared before the network that is built on it, so it is destroyed after it.
    MainThreadQueue queue;
    std::unique_ptr<HeadlessAdNetwork> network;
};

struct DesktopBackend {
    // The overlay's types must be registered and the screen sized before start() makes a network
    // that draws through this engine.
    DesktopBackend() {
        registerDesktopOverlayTypes(registry());
        ui.setScreenSize(540, 960);
    }
    // Lets the network go while the engine and the UI it draws through still exist.
    ~DesktopBackend() { network.reset(); }
    void start(bool fill) {
        DesktopAdDef def;
        // The zero delays are what make settle() enough: its five frames cover about 0.08 s, less
        // than the default latency of 0.3 s.
        def.latency = 0;
        def.fill = fill;
        def.interstitialCloseDelay = 0;
        def.rewardDelay = 0;  // pays as soon as it opens
        // The old network goes before the new one is built. The assignment alone would construct
        // the new one first, leaving two networks on one engine for a moment.
        network.reset();
        network = std::make_unique<DesktopAdNetwork>(engine, def);
    }
    void settle() {
        for (int i = 0; i < 5; ++i) engine.frame(1.0f / 60.0f);
    }
    // Nothing to do: with a reward delay of 0 the ad pays by itself during the next settle().
    void earnReward() {}

    Engine engine;
    UISystem ui{engine};
    std::unique_ptr<DesktopAdNetwork> network;
};

// A Backend must offer start(fill), settle(), earnReward() and a `network` pointer that converts
// to AdNetworkBase. The base class depends on the template parameter, which is why the tests reach
// its members through `this->`.
template <class Backend>
class AdNetworks : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setEcho(false);
        log::reset();
        // Tests begin with a network that fills; one that needs failures calls start(false)
        // itself.
        backend.start(true);
    }
    // Looks the network up on each call, because start() replaces it. A reference kept across a
    // start() would dangle.
    AdNetworkBase& ads() { return *backend.network; }

    // Asks for a full-screen ad and lets the answer arrive.
    AdLoadResult load(AdKind kind) {
        // The callback writes into this local, so settle() has to deliver the answer before load()
        // returns.
        AdLoadResult result;
        auto done = [&result](const AdLoadResult& r) { result = r; };
        if (kind == AdKind::Interstitial)
            ads().loadInterstitial("unit/inter", {{"game"}}, done);
        else
            ads().loadRewarded("unit/rewarded", {}, done);
        backend.settle();
        // Handlers go on only after a fill, and the load itself writes no line, so `events` starts
        // with what show() causes.
        if (result.ad) ads().setEvents(result.ad, logAdEvents(events, "failed:"));
        return result;
    }
    FullScreenState state(AdKind kind) {
        return kind == AdKind::Interstitial ? ads().interstitial() : ads().rewarded();
    }
    // Writes to the same list as the full-screen handlers, so a test can check one combined order.
    BannerEvents bannerRecorder() {
        BannerEvents e;
        e.onLoaded = [this] { events.push_back("loaded"); };
        e.onFailedToLoad = [this](const std::string& error) {
            events.push_back("failed:" + error);
        };
        e.onImpression = [this] { events.push_back("impression"); };
        return e;
    }

    Backend backend;
    std::vector<std::string> events;
};

using Backends = ::testing::Types<HeadlessBackend, DesktopBackend>;
TYPED_TEST_SUITE(AdNetworks, Backends);

// Restarting the backend for each of the four combinations is what lets the load count be exactly
// 1 and the state None after a failure.
TYPED_TEST(AdNetworks, FullScreenLoadsFillOrFailAndAFailedLoadLeavesNoAd) {
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
        for (bool fill : {true, false}) {
            SCOPED_TRACE(std::string(kind == AdKind::Interstitial ? "interstitial" : "rewarded") +
                         (fill ? ", filling" : ", not filling"));
            this->backend.start(fill);
            AdLoadResult result = this->load(kind);
            EXPECT_EQ(static_cast<bool>(result.ad), fill);
            EXPECT_EQ(result.error, fill ? std::nullopt : std::optional<std::string>("No fill."));
            // Both unit names start with "unit/", so the search shows that the response names the
            // unit on a fill and does not on a failure.
            EXPECT_EQ(result.response.find("unit/") != std::string::npos, fill);
            EXPECT_EQ(this->ads().canShow(result.ad), fill);
            EXPECT_EQ(this->ads().exists(result.ad), fill);
            EXPECT_EQ(this->state(kind), fill ? FullScreenState::Ready : FullScreenState::None);
            EXPECT_EQ(this->ads().loadCount(kind), 1);
        }
    }
}

TYPED_TEST(AdNetworks, OneFullScreenAdAtATimeAndEachShowsOnce) {
    AdId first = this->load(AdKind::Interstitial).ad;
    AdId second = this->load(AdKind::Interstitial).ad;
    ASSERT_TRUE(first && second);
    // show() changes the state at once, as the next two checks see, while its events wait for
    // settle().
    this->ads().show(first, {});
    EXPECT_FALSE(this->ads().canShow(first));
    EXPECT_EQ(this->ads().interstitial(), FullScreenState::Open);
    // The refusal is reported through the second ad's own failure handler and does not use the ad
    // up.
    this->ads().show(second, {});
    this->backend.settle();
    EXPECT_EQ(this->events,
              (std::vector<std::string>{"opened", "impression",
                                        "failed:Another full-screen ad is already showing."}));
    EXPECT_TRUE(this->ads().clickOpenAd());
    // Closing works once. After that no ad is open, so a further close or click returns false and
    // adds no event.
    EXPECT_TRUE(this->ads().closeOpenAd());
    EXPECT_FALSE(this->ads().closeOpenAd());
    EXPECT_FALSE(this->ads().clickOpenAd());
    // A spent ad still answers with a failure event, unlike a destroyed one, which stays silent.
    this->ads().show(first, {});
    this->backend.settle();
    EXPECT_EQ(this->events,
              (std::vector<std::string>{
                  "opened", "impression", "failed:Another full-screen ad is already showing.",
                  "clicked", "closed", "failed:The ad is not ready to be shown."}));
    EXPECT_TRUE(this->ads().canShow(second));  // still waiting for its turn
}

TYPED_TEST(AdNetworks, RewardedAdPaysItsRewardOnce) {
    AdId ad = this->load(AdKind::Rewarded).ad;
    ASSERT_TRUE(ad);
    this->ads().show(
        ad, [this](const AdReward& reward) { this->events.push_back("reward:" + reward.type); });
    // Asked for before the opening events are delivered, so the expected list also checks that the
    // reward does not overtake "opened" and "impression".
    this->backend.earnReward();
    this->backend.settle();
    EXPECT_TRUE(this->ads().closeOpenAd());
    this->backend.settle();
    EXPECT_EQ(this->events,
              (std::vector<std::string>{"opened", "impression", "reward:coins", "closed"}));
    EXPECT_EQ(this->ads().rewarded(), FullScreenState::None);
}

// destroy() comes between show() and settle(), when the opening events are caused but not
// delivered. They must be dropped, not handed to handlers of an ad that is gone.
TYPED_TEST(AdNetworks, DestroyingAnAdDropsItsPendingEvents) {
    AdId ad = this->load(AdKind::Interstitial).ad;
    ASSERT_TRUE(ad);
    this->ads().show(ad, {});
    this->ads().destroy(ad);
    this->backend.settle();
    EXPECT_TRUE(this->events.empty());
    EXPECT_FALSE(this->ads().exists(ad));
    EXPECT_EQ(this->ads().interstitial(), FullScreenState::None);
    this->ads().show(ad, {});  // a dead handle does nothing
    this->backend.settle();
    EXPECT_TRUE(this->events.empty());
}

TYPED_TEST(AdNetworks, BannerLoadsShowsAndHides) {
    AdId banner = this->ads().loadBanner("unit/banner", this->bannerRecorder());
    // The answer waits for settle(), so Loading can be observed right after the call.
    EXPECT_EQ(this->ads().banner(), BannerState::Loading);
    this->backend.settle();
    EXPECT_EQ(this->events, (std::vector<std::string>{"loaded", "impression"}));
    EXPECT_EQ(this->ads().banner(), BannerState::Shown);
    this->ads().hideBanner(banner);
    EXPECT_EQ(this->ads().banner(), BannerState::Hidden);
    this->ads().showBanner(banner);
    EXPECT_EQ(this->ads().banner(), BannerState::Shown);
    EXPECT_FALSE(this->ads().canShow(banner));  // a banner is no full-screen ad

    // Clears the lines of the first half, then starts a network without fill, so the single
    // failure line and the None state belong to the second load alone.
    this->events.clear();
    this->backend.start(false);
    this->ads().loadBanner("unit/banner", this->bannerRecorder());
    this->backend.settle();
    EXPECT_EQ(this->events, (std::vector<std::string>{"failed:No fill."}));
    EXPECT_EQ(this->ads().banner(), BannerState::None);
}

TYPED_TEST(AdNetworks, ABannerDestroyedByItsLoadHandlerRecordsNoImpression) {
    // Captured by reference, because the handler is written before the handle exists. It works
    // since onLoaded runs in settle(), after loadBanner() has returned and `banner` is assigned.
    AdId banner;
    BannerEvents events = this->bannerRecorder();
    events.onLoaded = [this, &banner] {
        this->events.push_back("loaded");
        this->ads().destroy(banner);
    };
    banner = this->ads().loadBanner("unit/banner", std::move(events));
    this->backend.settle();
    // The impression that normally follows "loaded" must be checked against the banner still
    // existing, as the handler has just destroyed it.
    EXPECT_EQ(this->events, (std::vector<std::string>{"loaded"}));
    EXPECT_FALSE(this->ads().exists(banner));
}

}  // namespace
}  // namespace rl::test
