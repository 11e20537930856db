/*
 * Runs the desktop ad network inside a real engine and UI, and checks the objects it builds, the
 * callbacks it makes and the settings it reads. In the fixture tests a load is requested, frames
 * run until the answer arrives, and then show(), taps and elapsed time drive the ad while its
 * handlers write lines into one shared list. Comparing that list checks both what happened and in
 * which order. Time is measured on the unscaled clock, so a paused game does not stop an ad. The
 * network copies nothing back into the fixture except through callbacks, so frames must run before
 * results are read.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/platform/desktop/DesktopAdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "tests/engine/platform/AdEventLog.h"
#include "tests/engine/platform/desktop/OverlayFixture.h"

namespace rl::test {
namespace {

// These paths are how the tests find what the network builds, so they must match its object names.
// A child's path extends its parent's.
constexpr const char* kInterstitialPath = "Ad Overlay/FullScreen/Interstitial";
constexpr const char* kInterClose = "Ad Overlay/FullScreen/Interstitial/Card/Close";
constexpr const char* kInterCountdown = "Ad Overlay/FullScreen/Interstitial/Card/Countdown";
constexpr const char* kRewardedPath = "Ad Overlay/FullScreen/Rewarded";
constexpr const char* kRewardedClose = "Ad Overlay/FullScreen/Rewarded/Card/Close";
constexpr const char* kRewardedCountdown = "Ad Overlay/FullScreen/Rewarded/Card/Countdown";
constexpr const char* kBannerPath = "Ad Overlay/Banners/Banner";

enum class Kind { Interstitial, Rewarded };

// The network is constructed from `def` in SetUp(), so a derived fixture must fill in `def` before
// it calls DesktopAds::SetUp().
class DesktopAds : public OverlayTest {
  protected:
    void SetUp() override {
        OverlayTest::SetUp();
        ads = std::make_unique<DesktopAdNetwork>(engine, def);
    }
    // Releases the network while the engine, the UI and the lists its handlers write to are all
    // still there. Left to member destruction, `events` would go before `ads`.
    void TearDown() override { ads.reset(); }

    // Asks for a full-screen ad; the answer lands in `loaded`.
    void requestLoad(Kind kind) {
        // Stores the whole answer for runUntil() to wait on and adds a line for order checks. A
        // failed load writes "failed:" and its error.
        auto done = [this](const AdLoadResult& r) {
            loaded = r;
            events.push_back(r.ad ? "loaded" : "failed:" + r.error.value_or(""));
        };
        if (kind == Kind::Interstitial)
            ads->loadInterstitial("ca-app-pub-0000000000000000/1111111111", {{"driving"}}, done);
        else
            ads->loadRewarded("ca-app-pub-0000000000000000/2222222222", {}, done);
    }
    // Loads a full-screen ad with recording handlers; the load must fill.
    AdId loadReady(Kind kind) {
        requestLoad(kind);
        // Waits for `loaded` to hold a value, and an answer left from an earlier load would
        // satisfy that at once. A test that loads a second ad must reset `loaded` first.
        EXPECT_TRUE(runUntil([&] { return loaded.has_value(); }));
        // Hands back an empty id after a failed load, which is why callers assert on the id before
        // they use it.
        if (!loaded || !loaded->ad) return {};
        ads->setEvents(loaded->ad, recorder());
        return loaded->ad;
    }
    // The longer prefix keeps a refused show apart from a failed load, which writes "failed:".
    FullScreenAdEvents recorder() { return logAdEvents(events, "failed to open:"); }
    // Counts payments and also logs them, so tests can check the number on its own or the place
    // among the other events.
    AdRewardCallback rewardCounter() {
        return [this](const AdReward& reward) {
            ++rewards;
            events.push_back("reward:" + reward.type);
        };
    }
    // Matches whole lines, so a failure has to be given with its prefix and full message.
    int count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    DesktopAdDef def;
    std::unique_ptr<DesktopAdNetwork> ads;
    std::optional<AdLoadResult> loaded;
    std::vector<std::string> events;
    int rewards = 0;
};

// ---- loads --------------------------------------------------------------------------------

struct LatencyCase {
    const char* latencyMs;  // the setting; nullptr leaves the default
    double seconds;         // the latency it gives
    // 0 stands for a paused game: the latency must pass all the same.
    float timeScale;
};

class DesktopAdsLatency : public DesktopAds, public ::testing::WithParamInterface<LatencyCase> {
  protected:
    void SetUp() override {
        Settings settings;
        // A null setting is left out altogether, so that case exercises the default and not a
        // parsed value.
        if (GetParam().latencyMs) settings.set("ad_latency_ms", GetParam().latencyMs);
        def = adDefFromSettings(settings);
        DesktopAds::SetUp();
    }
};

TEST_P(DesktopAdsLatency, LoadAnswersAfterTheLatencyInRealTime) {
    const LatencyCase c = GetParam();
    // Set before any frame runs, which is what allows the check for a game time of exactly 0
    // further down.
    engine.time().setTimeScale(c.timeScale);
    frames(3);  // the clock is running before the request
    const double asked = engine.time().unscaledTime();
    requestLoad(Kind::Interstitial);
    std::optional<double> answeredAt;
    ASSERT_TRUE(runUntil([&] {
        // Runs between frames, so the time noted is that of the first frame boundary at which the
        // answer is seen.
        if (loaded && !answeredAt) answeredAt = engine.time().unscaledTime();
        return answeredAt.has_value();
    }));
    ASSERT_TRUE(loaded->ad);
    // The small slack absorbs rounding in the summed frame times.
    EXPECT_GE(*answeredAt - asked, c.seconds - 1e-6);
    // Three frames are 0.05 s, so the default latency of 0.3 s must be answered by 0.35 s.
    EXPECT_LE(*answeredAt - asked, c.seconds + 3 * kFrame);  // the overlay checks once a frame
    if (c.timeScale == 0) {
        EXPECT_EQ(engine.time().time(), 0.0);  // the game stood still
    }
    EXPECT_TRUE(ads->canShow(loaded->ad));
}

// The setting is in milliseconds and the latency in seconds, so "1000" gives 1.0. With "0" the
// answer must come within the three frames of tolerance.
INSTANTIATE_TEST_SUITE_P(Latencies, DesktopAdsLatency,
                         ::testing::Values(LatencyCase{nullptr, 0.3, 1},
                                           LatencyCase{nullptr, 0.3, 0},  // paused game
                                           LatencyCase{"1000", 1.0, 0}, LatencyCase{"0", 0.0, 1}));

struct FailCase {
    bool fill;
    float failureRate;
    const char* error;
};

class DesktopAdsFailure : public DesktopAds, public ::testing::WithParamInterface<FailCase> {
  protected:
    void SetUp() override {
        // Must precede the base SetUp(), which hands `def` to the network.
        def.fill = GetParam().fill;
        def.failureRate = GetParam().failureRate;
        DesktopAds::SetUp();
    }
};

TEST_P(DesktopAdsFailure, EveryKindFailsWithTheErrorAndLeavesNothing) {
    const std::string error = GetParam().error;
    for (Kind kind : {Kind::Interstitial, Kind::Rewarded}) {
        // Without this the second kind would find the first kind's answer and never wait for its
        // own.
        loaded.reset();
        requestLoad(kind);
        ASSERT_TRUE(runUntil([&] { return loaded.has_value(); }));
        EXPECT_FALSE(loaded->ad);
        EXPECT_EQ(loaded->error, error);
    }
    std::vector<std::string> banner;
    BannerEvents be;
    be.onLoaded = [&] { banner.push_back("loaded"); };
    be.onFailedToLoad = [&](const std::string& e) { banner.push_back("failed:" + e); };
    be.onImpression = [&] { banner.push_back("impression"); };
    AdId view = ads->loadBanner("ca-app-pub-0000000000000000/3333333333", be);
    ASSERT_TRUE(runUntil([&] { return !banner.empty(); }));
    // Gives a wrong extra event, such as an impression after the failure, time to show up before
    // the list is compared.
    frames(2);
    EXPECT_EQ(banner, std::vector<std::string>{"failed:" + error});
    EXPECT_TRUE(ads->exists(view));  // the view stays until the game destroys it
    EXPECT_EQ(live(kBannerPath), nullptr);
}

// The two causes give different errors: no fill at all, and a failure rate of 1, which drops each
// request although fill is on.
INSTANTIATE_TEST_SUITE_P(Failures, DesktopAdsFailure,
                         ::testing::Values(FailCase{false, 0, "No fill."},
                                           FailCase{true, 1,
                                                    "Internal error: the test network dropped "
                                                    "the request."}));

TEST(DesktopAdsFailureRate, FollowsTheSeededRandomNumbers) {
    log::setEcho(false);
    registerDesktopOverlayTypes(registry());
    // Twenty loads at half the failure rate, twice with one seed.
    auto outcomes = [](std::uint64_t seed) {
        Engine engine;
        UISystem ui(engine);
        // Seeded before any load, so both runs with the same seed draw the same numbers. Each run
        // has its own engine, so nothing carries over between them.
        engine.random().setSeed(seed);
        DesktopAdDef def;
        def.failureRate = 0.5f;
        DesktopAdNetwork ads(engine, def);
        std::string filled;
        // All twenty requests are made before the first frame, and each answer adds one character:
        // 1 for an ad, 0 for a failure.
        for (int i = 0; i < 20; ++i)
            ads.loadRewarded("unit", {},
                             [&](const AdLoadResult& r) { filled += r.ad ? '1' : '0'; });
        // Sixty frames are one second, well past the default latency of 0.3 s. The bound keeps a
        // lost answer from hanging the test.
        for (int i = 0; i < 60 && filled.size() < 20; ++i) engine.frame(1.0f / 60);
        return filled;
    };
    const std::string first = outcomes(7);
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(first, outcomes(7));
    // Both outcomes must occur, or the two runs could match simply because every load ended the
    // same way.
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);
}

TEST_F(DesktopAds, EventsComeAfterTheCallReturnsInTheOrderCaused) {
    bool inCall = false;
    bool reentered = false;
    // Builds a handler that notes whether it ran while `inCall` was set, that is, from inside the
    // network call being tested. The name is captured by value, since the handler outlives the
    // call to guard().
    auto guard = [&](const char* name) {
        return [&, name] {
            if (inCall) reentered = true;
            events.push_back(name);
        };
    };
    inCall = true;
    ads->initialize(guard("initialized"));
    inCall = false;
    frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"initialized"});

    AdId ad = loadReady(Kind::Rewarded);
    ASSERT_TRUE(ad);
    // Replaces the handlers set by loadReady(): opening and impression get the guard, the rest
    // keep the plain recorder.
    FullScreenAdEvents e = recorder();
    e.onOpened = guard("opened");
    e.onImpression = guard("impression");
    ads->setEvents(ad, e);
    inCall = true;
    ads->show(ad, [&](const AdReward& r) {
        if (inCall) reentered = true;
        events.push_back("reward:" + r.type);
    });
    inCall = false;
    // The two lines are "initialized" and "loaded" from before.
    EXPECT_EQ(events.size(), 2u);  // nothing yet from the show
    // The extra 0.1 s is six frames, enough to get past the end of the countdown so that the close
    // button takes the tap.
    runFor(def.rewardDelay + 0.1);
    tap(kRewardedClose);
    EXPECT_FALSE(reentered);
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "loaded", "opened", "impression",
                                                "reward:coins", "closed"}));
}

class DesktopAdsNoCountdown : public DesktopAds {
  protected:
    void SetUp() override {
        // With no countdown the reward falls due at the opening itself, the case in which it could
        // most easily overtake "opened".
        def.rewardDelay = 0;
        DesktopAds::SetUp();
    }
};

TEST_F(DesktopAdsNoCountdown, RewardComesAfterTheOpening) {
    AdId ad = loadReady(Kind::Rewarded);
    ASSERT_TRUE(ad);
    ads->show(ad, rewardCounter());
    frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "impression", "reward:coins"}));
    // The end of the countdown also unlocks the close button, here without any waiting.
    EXPECT_TRUE(button(kRewardedClose)->interactable);
}

// ---- full-screen ads ------------------------------------------------------------------------

TEST_F(DesktopAds, InterstitialClosesOnlyAfterItsCountdownInRealTime) {
    AdId ad = loadReady(Kind::Interstitial);
    ASSERT_TRUE(ad);
    engine.time().setTimeScale(0);  // the game pauses under the ad; the countdown does not
    ads->show(ad, {});
    // show() builds the overlay before it returns, so the button and its label can be read with no
    // frame in between. The pointer stays usable as long as the ad is open.
    Button* close = button(kInterClose);
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->interactable);
    EXPECT_EQ(text(kInterCountdown), "Close in 3");
    EXPECT_FALSE(ads->canShow(ad));

    runFor(1.0);
    EXPECT_EQ(text(kInterCountdown), "Close in 2");
    tap(kInterClose);  // too early: the button takes the press and does nothing
    // Brings the total to a little over 2 s, counting the frame run by the tap, so the button must
    // still be locked.
    runFor(1.0);
    EXPECT_FALSE(close->interactable);
    EXPECT_EQ(count("closed"), 0);
    EXPECT_NE(live(kInterstitialPath), nullptr);

    // Now just past 3 s, where the countdown has ended.
    runFor(1.0);
    EXPECT_TRUE(close->interactable);
    EXPECT_EQ(text(kInterCountdown), "You may close the ad");
    EXPECT_EQ(count("closed"), 0);  // closable is not closed
}

TEST_F(DesktopAds, TappingCloseReportsClosedAndRemovesTheOverlay) {
    AdId ad = loadReady(Kind::Interstitial);
    ASSERT_TRUE(ad);
    ads->show(ad, {});
    // runFor() stops at the first frame that reaches the full delay, and that frame already
    // unlocks the button.
    runFor(def.interstitialCloseDelay);
    tap(kInterClose);
    EXPECT_EQ(count("closed"), 1);
    // Uses findObject() rather than live(), which would also give null for an object only marked
    // for destruction. The overlay has to be really gone after the tap's frame.
    EXPECT_EQ(engine.findObject(kInterstitialPath), nullptr);
    EXPECT_FALSE(ads->canShow(ad));  // a full-screen ad shows once
    ads->show(ad, {});
    frames(1);
    EXPECT_EQ(count("failed to open:The ad is not ready to be shown."), 1);
    EXPECT_EQ(engine.findObject(kInterstitialPath), nullptr);
}

TEST_F(DesktopAds, TappingTheAdReportsAClick) {
    AdId ad = loadReady(Kind::Interstitial);
    ASSERT_TRUE(ad);
    ads->show(ad, {});
    // Aims at the creative inside the card. A click is reported but leaves the ad open.
    tap(std::string(kInterstitialPath) + "/Card/Creative");
    EXPECT_EQ(count("clicked"), 1);
    EXPECT_NE(live(kInterstitialPath), nullptr);
}

TEST_F(DesktopAds, RewardedAdPaysOnceWhenItsCountdownEnds) {
    AdId ad = loadReady(Kind::Rewarded);
    ASSERT_TRUE(ad);
    ads->show(ad, rewardCounter());
    EXPECT_EQ(text(kRewardedCountdown), "Reward in 5");
    // About 0.2 s remain, and the label rounds up, so it reads 1 and not 0.
    runFor(def.rewardDelay - 0.2);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(text(kRewardedCountdown), "Reward in 1");
    ASSERT_NE(button(kRewardedClose), nullptr);
    EXPECT_FALSE(button(kRewardedClose)->interactable);

    // Ends about 0.1 s after the reward is due.
    runFor(0.3);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(text(kRewardedCountdown), "Reward earned");
    EXPECT_TRUE(button(kRewardedClose)->interactable);
    // More time with the ad open, then a close: neither may pay a second time.
    runFor(3);
    tap(kRewardedClose);
    frames(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(count("closed"), 1);
    EXPECT_EQ(engine.findObject(kRewardedPath), nullptr);
}

TEST_F(DesktopAds, RewardedAdClosedByDestroyPaysNothing) {
    AdId ad = loadReady(Kind::Rewarded);
    ASSERT_TRUE(ad);
    ads->show(ad, rewardCounter());
    // Stops partway through the countdown, so the reward is still owed when the ad is destroyed.
    runFor(1);
    ads->destroy(ad);
    // Runs beyond the moment at which the reward would have been paid.
    runFor(def.rewardDelay);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(count("closed"), 0);  // its pending events went with it
    EXPECT_EQ(engine.findObject(kRewardedPath), nullptr);
}

TEST_F(DesktopAds, OnlyOneFullScreenAdOpensAtATime) {
    AdId first = loadReady(Kind::Interstitial);
    // Needed so that the next loadReady() waits for the second answer instead of returning the
    // first ad again.
    loaded.reset();
    AdId second = loadReady(Kind::Rewarded);
    ASSERT_TRUE(first && second);
    ads->show(first, {});
    // Refused because the first ad counts as open from its show(), before any frame has run. The
    // refusal builds no overlay, and the ad can be shown later.
    ads->show(second, rewardCounter());
    frames(1);
    EXPECT_EQ(count("failed to open:Another full-screen ad is already showing."), 1);
    EXPECT_TRUE(ads->canShow(second));
    EXPECT_EQ(live(kRewardedPath), nullptr);
}

// ---- the game below ---------------------------------------------------------------------------

// A game screen with one button over the whole screen, as a code-built scene.
class GameScreen : public SceneBlueprint {
  public:
    std::string name() const override { return "Game"; }
    void instantiate(Engine& engine) const override {
        GameObject* canvas = engine.createObject("Canvas");
        canvas->addComponent<Canvas>();
        GameObject* play = engine.createObject("Play", &canvas->transform());
        auto* rect = play->addComponent<UIRect>();
        // Anchors at opposite corners with no size delta stretch the button over the whole canvas,
        // so any point that the ad leaves uncovered would reach it.
        rect->setAnchorMin({0, 0});
        rect->setAnchorMax({1, 1});
        rect->setSizeDelta({0, 0});
        play->addComponent<Image>();
        play->addComponent<Button>();
    }
};

// The game's button counts its clicks through a wired listener of its own.
class Counter : public Behaviour {
  public:
    // Points at a variable of the test, so the count survives a scene reload that replaces this
    // component. It must be set before Click() can run.
    int* clicks = nullptr;
    void Click() { ++*clicks; }
};

TEST_F(DesktopAds, OpenAdTakesThePointerFromTheGameAndSurvivesSceneLoads) {
    engine.addScene(0, std::make_shared<GameScreen>());
    engine.loadSceneNow(0);
    int gameClicks = 0;
    // The button's Call names its operation as a string, so the type and its "Click" have to be
    // registered first.
    registry().add<Counter, Behaviour>("DesktopAdsTestCounter").operation("Click", &Counter::Click);
    // Has to run after each scene load, because the reload builds a new Play object with no
    // listener.
    auto wire = [&] {
        auto* counter = engine.findObject("Canvas/Play")->addComponent<Counter>();
        counter->clicks = &gameClicks;
        button("Canvas/Play")->onClick = {Call{counter, "Click", {}}};
    };
    wire();
    tap("Canvas/Play");
    // Shows that the wiring works without an ad, so a click missing later can be put down to the
    // overlay.
    ASSERT_EQ(gameClicks, 1);

    AdId ad = loadReady(Kind::Interstitial);
    ASSERT_TRUE(ad);
    ads->show(ad, {});
    frames(1);
    // Calls the UI directly, since the fixture's tap() would fail the test on a refused tap. Here
    // the refusal, and what it names as the cover, is the result wanted.
    PointerResult covered = ui.tap(*engine.findObject("Canvas/Play"));
    EXPECT_NE(covered.problem.find("covered by Ad Overlay"), std::string::npos) << covered.problem;
    // Raw pointer events go by position, not by object. The point lies near the left edge and 10
    // units short of the 960 screen height, over the game's button.
    ui.pointerDown({10, 950});  // a player pressing the game's button beside the card
    ui.pointerUp({10, 950});
    frames(1);
    EXPECT_EQ(gameClicks, 1);

    engine.loadSceneNow(0);  // a reload while the ad is open, as the close handler asks
    wire();
    // The overlay does not belong to the game scene, so the reload must leave it alone and the ad
    // must still be closable.
    EXPECT_NE(live(kInterstitialPath), nullptr);
    runFor(def.interstitialCloseDelay);
    tap(kInterClose);
    EXPECT_EQ(count("closed"), 1);
    tap("Canvas/Play");  // the game has its pointer back
    EXPECT_EQ(gameClicks, 1 + 1);
}

// ---- the banner -------------------------------------------------------------------------------

TEST_F(DesktopAds, BannerStripExistsWhileTheBannerIsShown) {
    std::vector<std::string> banner;
    BannerEvents be;
    be.onLoaded = [&] { banner.push_back("loaded"); };
    be.onImpression = [&] { banner.push_back("impression"); };
    AdId view = ads->loadBanner("ca-app-pub-0000000000000000/3333333333", be);
    EXPECT_EQ(live(kBannerPath), nullptr);  // still loading
    ASSERT_TRUE(runUntil([&] { return !banner.empty(); }));
    // One more frame, so that the impression has arrived as well as "loaded".
    frames(1);
    EXPECT_EQ(banner, (std::vector<std::string>{"loaded", "impression"}));
    GameObject* strip = live(kBannerPath);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(text(std::string(kBannerPath) + "/Label"), "Ad · Ridgeline test banner");
    // At the top of the screen, the full width.
    ScreenRect area = strip->getComponent<UIRect>()->screenRect().value();
    EXPECT_FLOAT_EQ(area.y, 0);
    // 540 is the screen width that the base fixture sets.
    EXPECT_FLOAT_EQ(area.width, 540);
    EXPECT_GT(area.height, 0);

    ads->hideBanner(view);
    frames(1);
    EXPECT_EQ(live(kBannerPath), nullptr);
    ads->showBanner(view);
    // The strip is back as soon as showBanner() returns, with no frame in between.
    EXPECT_NE(live(kBannerPath), nullptr);
    ads->destroy(view);
    frames(1);
    EXPECT_EQ(live(kBannerPath), nullptr);
    EXPECT_FALSE(ads->exists(view));
    ads->showBanner(view);  // a dead handle does nothing
    EXPECT_EQ(live(kBannerPath), nullptr);
}

TEST_F(DesktopAds, BannerHiddenWhileLoadingStaysHidden) {
    bool done = false;
    BannerEvents be;
    be.onLoaded = [&] { done = true; };
    AdId view = ads->loadBanner("unit", be);
    // Hiding does not cancel the load: onLoaded still comes, and only the strip is held back until
    // showBanner().
    ads->hideBanner(view);
    ASSERT_TRUE(runUntil([&] { return done; }));
    frames(1);
    EXPECT_EQ(live(kBannerPath), nullptr);
    ads->showBanner(view);
    EXPECT_NE(live(kBannerPath), nullptr);
}

TEST_F(DesktopAds, FullScreenAdDrawsOverTheBanner) {
    bool bannerLoaded = false;
    BannerEvents be;
    be.onLoaded = [&] { bannerLoaded = true; };
    AdId ad = loadReady(Kind::Interstitial);
    ASSERT_TRUE(ad);
    ads->show(ad, {});
    // The banner is asked for after the ad has opened, so the ad cannot be on top merely because
    // it was built last.
    ads->loadBanner("unit", be);  // a banner that arrives while the ad is open
    ASSERT_TRUE(runUntil([&] { return bannerLoaded; }));
    GameObject* strip = live(kBannerPath);
    ASSERT_NE(strip, nullptr);
    Vec2 top = strip->getComponent<UIRect>()->screenRect()->center();
    // The raycast returns the graphic that takes the pointer at the strip's centre. It has to be
    // the interstitial's own root object, not the strip and not something inside the card.
    Graphic* hit = ui.raycast(top);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject().path(), kInterstitialPath);
}

// ---- lifetime and settings ----------------------------------------------------------------------

TEST(DesktopAdsLifetime, NetworkMayOutliveTheEngine) {
    log::setEcho(false);
    // Held by pointers so that the test can choose the order of destruction, which scope rules
    // would fix the other way round.
    auto engine = std::make_unique<Engine>();
    auto ui = std::make_unique<UISystem>(*engine);
    auto ads = std::make_unique<DesktopAdNetwork>(*engine);
    bool loaded = false;
    ads->loadInterstitial("unit", {}, [&](const AdLoadResult& r) {
        loaded = true;
        // Shows the ad from inside its own load callback, so an overlay is open when the engine
        // goes.
        ads->show(r.ad, {});
    });
    // Forty frames are about 0.67 s, more than twice the default latency of 0.3 s.
    for (int i = 0; i < 40; ++i) engine->frame(1.0f / 60);
    ASSERT_TRUE(loaded);
    ASSERT_NE(ads->overlay(), nullptr);
    // The UI is built on the engine, so it has to go first.
    ui.reset();
    engine.reset();  // takes the overlay with it
    // The network must notice that its overlay died with the engine and report null, not a stale
    // pointer. The reset below then runs its destructor with no engine left.
    EXPECT_EQ(ads->overlay(), nullptr);
    ads.reset();
}

struct SettingCase {
    const char* key;
    const char* value;
    // Goes word for word into the expected log line, so it has to match the text in the settings
    // reader.
    const char* wanted;  // what the error line says the key wants
};

class DesktopAdsSettings : public ::testing::TestWithParam<SettingCase> {};

TEST_P(DesktopAdsSettings, MalformedValueGivesOneErrorAndTheDefault) {
    const SettingCase c = GetParam();
    log::setEcho(false);
    log::reset();
    Settings settings;
    settings.set(c.key, c.value);
    DesktopAdDef def = adDefFromSettings(settings);
    // The whole line is compared and must occur exactly once. For "-5" it says that ad_latency_ms
    // wants a whole number of milliseconds, 0 or more, and got "-5".
    EXPECT_EQ(log::errorCount(std::string("settings: ") + c.key + " wants " + c.wanted +
                              ", got \"" + c.value + "\"; the default is used"),
              1u)
        << log::lastError();
    // All three fields are compared, not just the one under test, so a bad value may not disturb
    // the others either.
    const DesktopAdDef defaults;
    EXPECT_EQ(def.latency, defaults.latency);
    EXPECT_EQ(def.fill, defaults.fill);
    EXPECT_EQ(def.failureRate, defaults.failureRate);
}

constexpr const char* kMs = "a whole number of milliseconds, 0 or more";
constexpr const char* kRate = "a number from 0 to 1";
// The latency cases cover a negative, a fractional and a non-numeric value. "nan" is listed beside
// "1.5" because it can parse as a number yet lies in no range.
INSTANTIATE_TEST_SUITE_P(Values, DesktopAdsSettings,
                         ::testing::Values(SettingCase{"ad_latency_ms", "-5", kMs},
                                           SettingCase{"ad_latency_ms", "0.3", kMs},
                                           SettingCase{"ad_latency_ms", "fast", kMs},
                                           SettingCase{"ad_fill", "yes", "\"on\" or \"off\""},
                                           SettingCase{"ad_failure_rate", "1.5", kRate},
                                           SettingCase{"ad_failure_rate", "nan", kRate},
                                           SettingCase{"ad_failure_rate", "", kRate}));

TEST(DesktopAdsSettingsRead, WellFormedValuesAreTaken) {
    Settings settings;
    settings.set("ad_latency_ms", "120");
    settings.set("ad_fill", "off");
    settings.set("ad_failure_rate", "0.25");
    DesktopAdDef def = adDefFromSettings(settings);
    // 120 ms becomes 0.12 s, while the failure rate is taken as written.
    EXPECT_FLOAT_EQ(def.latency, 0.12f);
    EXPECT_FALSE(def.fill);
    EXPECT_FLOAT_EQ(def.failureRate, 0.25f);
}

}  // namespace
}  // namespace rl::test
