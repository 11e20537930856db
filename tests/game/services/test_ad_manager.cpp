/*
 * Drives the ad manager against a headless ad network and checks what reaches the network, the
 * saved data, the music, the scene and the log. A test sets its preferences, settings and fixture
 * flags first, since the scene reads them while it loads, then starts the ads and moves time on by
 * running frames of 0.02 s. The network's answers arrive with a later frame, so a call and its
 * effect usually have a run() between them. Banners are retried after a failure, while full-screen
 * ads load once at the start and again after being used. Ids are checked for their form both
 * through the manager and directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/services/ServicesFixture.h"

namespace game::test {
namespace {

using rl::AdKind;
using rl::BannerState;
using rl::FullScreenState;

// The ad manager on its own: the switch document is missing, so the test starts the
// network itself the way the remote switches would.
class AdManager : public ServicesGame {
  protected:
    // The first ten frames let the services finish starting up. After AdsInit five more are enough
    // for the network's start and then the first interstitial and rewarded loads to be answered,
    // so both are ready when there is fill.
    void startAds() {
        start();
        run(10);
        ads().AdsInit();
        run(5);
    }
    // An ASSERT in a helper like this ends only the helper, not the test that called it. If the ad
    // is not ready the test is marked as failed but still runs on to its next line.
    void openInterstitial() {
        ASSERT_TRUE(ads().interstitialReady());
        ads().ShowInterstitialAd();
        run(1);
        ASSERT_EQ(network().interstitial(), FullScreenState::Open);
    }
    void openRewarded() {
        ASSERT_TRUE(ads().rewardedReady());
        ads().ShowRewardedAd();
        run(1);
        ASSERT_EQ(network().rewarded(), FullScreenState::Open);
    }
    int bannerLoads() { return network().loadCount(AdKind::Banner); }
};

TEST_F(AdManager, NothingTouchesTheNetworkBeforeAdsInit) {
    start();
    run(10);
    EXPECT_FALSE(network().initialized());
    EXPECT_FALSE(ads().interstitialReady());
    EXPECT_FALSE(ads().rewardedReady());
    // A show before the start is harmless: it logs one line and asks the network for nothing.
    ads().ShowInterstitialAd();
    ads().ShowRewardedAd();
    EXPECT_EQ(rl::log::count("Intersititial ad not ready!!"), 1u);
    EXPECT_EQ(rl::log::count("Rewarded ad not ready"), 1u);
}

TEST_F(AdManager, ASecondShowUsesTheViewItHas) {
    startAds();
    ads().ShowTopBanner(false);
    EXPECT_EQ(network().banner(), BannerState::Loading);
    run(2);
    EXPECT_EQ(network().banner(), BannerState::Shown) << "a loaded view shows itself";
    rl::AdId view = ads().bannerView;
    // The second show differs in its argument on purpose: even so it must not request another
    // banner, so the load count, the log line and the view id all stay as they were.
    ads().ShowTopBanner(true);
    run(2);
    EXPECT_EQ(bannerLoads(), 1);
    EXPECT_EQ(rl::log::count("Loading banner Ad !!"), 1u);
    EXPECT_EQ(ads().bannerView, view);
    EXPECT_EQ(network().banner(), BannerState::Shown);
}

TEST_F(AdManager, HideThenShowBringsTheSameViewBack) {
    startAds();
    ads().ShowTopBanner(false);
    run(2);
    rl::AdId view = ads().bannerView;
    ads().HideTopBanner();
    // Hiding and showing a loaded view work at once, so no frame runs between the call and the
    // check.
    EXPECT_EQ(network().banner(), BannerState::Hidden);
    ads().ShowTopBanner(false);
    EXPECT_EQ(network().banner(), BannerState::Shown);
    EXPECT_EQ(ads().bannerView, view);
    EXPECT_EQ(bannerLoads(), 1);
}

TEST_F(AdManager, DestroyingWithoutABannerLogsNothing) {
    startAds();
    // The last log line is kept so that any line written by the call would be noticed, not only
    // the one about destroying.
    const std::string before = rl::log::last();
    ads().DestroyBannerAd();
    EXPECT_EQ(rl::log::last(), before);
    EXPECT_EQ(rl::log::count("Destroying banner Ad"), 0u);

    ads().ShowTopBanner(false);
    run(2);
    ads().DestroyBannerAd();
    EXPECT_EQ(rl::log::count("Destroying banner Ad"), 1u);
    EXPECT_FALSE(ads().bannerView);
    EXPECT_EQ(network().banner(), BannerState::None);
    ads().ShowTopBanner(false);
    EXPECT_EQ(bannerLoads(), 2) << "after a destroy, show loads a new view";
}

// Without fill, the first failure is retried at once and later ones after 1, 2, 4 ... s,
// never more than 60 s apart; each failure is one log line, each retry a fresh view.
TEST_F(AdManager, AFailedBannerIsRetriedAtOnceThenBacksOff) {
    startAds();
    network().setFill(false);
    ads().ShowTopBanner(false);
    // Loads come at 0 s and again at once, then after waits of 1, 2, 4, 8, 16 and 32 s, which puts
    // them near 1, 3, 7, 15, 31 and 63 s. The next wait would be 64 s but is held at 60, giving
    // 123 and 183 s. The times in the table lie a little later because each answer also costs a
    // frame or so.
    const std::pair<float, int> timeline[] = {
        // seconds since the show, banner loads by then
        {0.1f, 2},  {0.9f, 2},  {1.2f, 3},  {3.0f, 3},   {3.3f, 4},   {7.4f, 5},
        {15.5f, 6}, {31.5f, 7}, {63.5f, 8}, {120.0f, 8}, {123.6f, 9}, {183.7f, 10},
    };
    float now = 0;
    for (auto [at, loads] : timeline) {
        // Only the time since the previous row is run. Rounding matters because 0.02 has no exact
        // float form and a plain cast could drop a frame.
        run(static_cast<int>(std::lround((at - now) / kFrame)));
        now = at;
        EXPECT_EQ(bannerLoads(), loads) << "at " << at << " s";
    }
    EXPECT_EQ(rl::log::count("Banner ad failed to load: No fill.; loading again at once"), 1u);
    EXPECT_EQ(rl::log::count("Banner ad failed to load: No fill.; loading again in 1 s"), 1u);
    EXPECT_EQ(rl::log::count("Banner ad failed to load: No fill.; loading again in 32 s"), 1u);
    // The failures of loads 8, 9 and 10 each announce a 60 s wait; the third of these waits is
    // still running here.
    EXPECT_EQ(rl::log::count("Banner ad failed to load: No fill.; loading again in 60 s"), 3u);
    // Each retry destroys the failed view before making a new one, so there is one destroy fewer
    // than there are loads.
    EXPECT_EQ(rl::log::count("Destroying banner Ad"), static_cast<std::size_t>(bannerLoads() - 1));

    // Fill again: the next retry shows the banner, the repeats stop, and the next failure
    // of a fresh request is again retried at once.
    network().setFill(true);
    // Just over 60 s, so that the wait already running ends within it and the retry finds fill.
    run(static_cast<int>(60.5f / kFrame));
    EXPECT_EQ(network().banner(), BannerState::Shown);
    const int loads = bannerLoads();
    run(500);
    EXPECT_EQ(bannerLoads(), loads) << "a loaded banner stops the repeats";
    ads().DestroyBannerAd();
    network().setFill(false);
    ads().ShowTopBanner(false);
    run(3);
    // The first load and its immediate retry make two within three frames. Had the success not
    // reset the backoff, the retry would still be waiting and only one load would be counted.
    EXPECT_EQ(bannerLoads(), loads + 2);
}

TEST_F(AdManager, AWaitingBannerRetryKeepsTheGamesHideAndStopsAtADestroy) {
    startAds();
    network().setFill(false);
    ads().ShowTopBanner(false);
    run(3);  // failed twice, the next retry waits a second
    ads().HideTopBanner();
    network().setFill(true);
    // 60 frames are 1.2 s, enough for the 1 s wait to end. The retry makes a new view, so the
    // hidden state has to be carried over to it rather than live in the view that failed.
    run(60);
    EXPECT_EQ(bannerLoads(), 3);
    EXPECT_EQ(network().banner(), BannerState::Hidden) << "the retried view stays hidden";
    ads().ShowTopBanner(false);
    EXPECT_EQ(network().banner(), BannerState::Shown);

    ads().DestroyBannerAd();
    network().setFill(false);
    ads().ShowTopBanner(false);
    run(3);
    const int loads = bannerLoads();
    ads().DestroyBannerAd();
    // Four seconds, well beyond the 1 s wait that was pending when the banner was destroyed.
    run(200);
    EXPECT_EQ(bannerLoads(), loads) << "a destroyed banner is not retried";
    EXPECT_EQ(network().banner(), BannerState::None);
}

TEST_F(AdManager, RemoveAdsBlocksBannerShowAndHideOnly) {
    startAds();
    ads().ShowTopBanner(false);
    run(2);
    // Set only once the banner is up, so that a skipped hide can be told from a hide that had
    // nothing to do.
    prefs->setInt("RemoveAds", 1);
    ads().HideTopBanner();
    EXPECT_EQ(network().banner(), BannerState::Shown) << "hide is skipped too";
    ads().DestroyBannerAd();
    EXPECT_EQ(network().banner(), BannerState::None) << "destroy still works";
    ads().ShowTopBanner(true);
    run(2);
    EXPECT_EQ(bannerLoads(), 1);
    EXPECT_EQ(network().banner(), BannerState::None);
    openInterstitial();  // full-screen ads are unaffected
}

TEST_F(AdManager, ClosingAnInterstitialLandsOnAFreshHomeScreenAndLoadsTheNext) {
    startAds();
    // Both values are set away from their defaults so that a reset can be seen.
    FollowCamera::Retry = 1;
    FollowCamera::RetryAds = true;
    const int loads = engine.sceneLoads();
    openInterstitial();
    EXPECT_EQ(FollowCamera::Retry, 0) << "already reset when the ad opens";
    EXPECT_FALSE(FollowCamera::RetryAds);
    EXPECT_EQ(engine.sceneLoads(), loads);

    network().clickOpenAd();
    run(1);
    EXPECT_EQ(rl::log::count("Interstitial ad was clicked."), 1u);

    // Dirtied a second time, so the checks after the close prove that closing resets them by
    // itself and does not rely on the reset made at opening.
    FollowCamera::Retry = 3;  // whatever happened meanwhile
    FollowCamera::RetryAds = true;
    ASSERT_TRUE(network().closeOpenAd());
    run(1);
    EXPECT_EQ(engine.sceneLoads(), loads + 1);
    EXPECT_EQ(engine.activeScene(), 0);
    EXPECT_EQ(FollowCamera::Retry, 0);
    EXPECT_FALSE(FollowCamera::RetryAds);
    EXPECT_EQ(network().loadCount(AdKind::Interstitial), 2);
    // The load of the next interstitial was only requested in the frame before; its answer needs
    // this one.
    run(1);
    EXPECT_TRUE(ads().interstitialReady());
}

TEST_F(AdManager, ARewardPaysTheBurstAndHidesTheButtonOneSecondLater) {
    startAds();
    openRewarded();
    ASSERT_TRUE(network().rewardOpenAd());
    run(1);
    EXPECT_EQ(rl::log::count("coins====== 10"), 1u) << "the reward's own amount is only logged";
    run(45);  // 0.9 s
    EXPECT_EQ(prefs->getInt("coin"), 3 * CoinAnim::kCoinsPerFlyer) << "20 for each flyer";
    EXPECT_TRUE(adsButton()->activeSelf());
    // Brings the time since the reward to 52 frames, or 1.04 s. At the check before it was 46
    // frames, or 0.92 s, so the two checks stand on either side of the one second delay.
    run(6);
    EXPECT_FALSE(adsButton()->activeSelf());

    const int loads = engine.sceneLoads();
    ASSERT_TRUE(network().closeOpenAd());
    run(1);
    EXPECT_EQ(engine.sceneLoads(), loads) << "a rewarded ad does not reload the scene";
    EXPECT_EQ(network().loadCount(AdKind::Rewarded), 2);
    EXPECT_EQ(rl::log::count("Loading the rewarded ad."), 2u);
}

TEST_F(AdManager, TheRewardAmountIsWrittenAsADecimalNumber) {
    // Set before the ads start, so the rewarded ad is loaded with it already in place. An amount
    // of 2.5 would show up as 2 if it were written as a whole number.
    network().setReward({"gems", 2.5});
    startAds();
    openRewarded();
    network().rewardOpenAd();
    run(1);
    EXPECT_EQ(rl::log::count("gems====== 2.5"), 1u);
}

// A vol of 0 means the music is on and 1 means it is off, so the rows with 1 expect silence
// throughout and an untouched flag. PrintTo makes a failing case print its name instead of the raw
// bytes of the struct.
struct MusicCase {
    const char* name;
    float vol;
    bool interstitial;
    float volumeOpen, volumeClosed;  // the music source's volume while open, after close
    int adOpenWhileOpen;             // "Is_Ad_Open" while the ad is open
    friend void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.name; }
};

class AdMusic : public AdManager, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(AdMusic, FullScreenAdsHoldTheMusicOnlyWhileItIsOn) {
    const MusicCase& c = GetParam();
    // Has to come before startAds, because build() reads the flag while the scene loads.
    withSound = true;
    prefs->setFloat("vol", c.vol);
    startAds();
    c.interstitial ? openInterstitial() : openRewarded();
    run(5);  // the sound controller's own rule runs every frame meanwhile
    rl::AudioSource& music = *SoundController::Instance->backgraundmusic;
    EXPECT_FLOAT_EQ(music.volume(), c.volumeOpen);
    EXPECT_EQ(prefs->getInt("Is_Ad_Open"), c.adOpenWhileOpen);
    network().closeOpenAd();
    run(2);
    // The source is looked up again here instead of using the reference above: closing an
    // interstitial reloads the scene, and the object behind that reference may be gone.
    EXPECT_FLOAT_EQ(SoundController::Instance->backgraundmusic->volume(), c.volumeClosed);
    EXPECT_EQ(prefs->getInt("Is_Ad_Open"), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, AdMusic,
                         ::testing::Values(MusicCase{"InterstitialMusicOn", 0, true, 0, 0.5f, 1},
                                           MusicCase{"InterstitialMusicOff", 1, true, 0, 0, 0},
                                           MusicCase{"RewardedMusicOn", 0, false, 0, 0.5f, 1},
                                           MusicCase{"RewardedMusicOff", 1, false, 0, 0, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdManager, WithTheMusicOffTheAdOpenKeyIsNotWritten) {
    prefs->setFloat("vol", 1.0f);
    startAds();
    // Any write, be it 1 at opening or 0 at closing, would replace the 7, so one check at the end
    // covers both kinds of ad.
    prefs->setInt("Is_Ad_Open", 7);  // a value nothing in the game would write
    openRewarded();
    network().closeOpenAd();
    run(3);
    openInterstitial();
    network().closeOpenAd();
    run(2);
    EXPECT_EQ(prefs->getInt("Is_Ad_Open"), 7);
}

// An app that ended with a full-screen ad open left the flag set: the launch clears it, a
// later load leaves the flag of an ad that is open now alone.
TEST_F(AdManager, AStaleAdOpenFlagIsClearedAtAppStartOnly) {
    prefs->setInt("Is_Ad_Open", 1);
    start();
    // Checked before any frame has run, so the flag has to be cleared during the scene load
    // itself.
    EXPECT_EQ(prefs->getInt("Is_Ad_Open"), 0);
    run(2);
    prefs->setInt("Is_Ad_Open", 1);
    engine.loadSceneNow(0);
    run(2);
    EXPECT_EQ(prefs->getInt("Is_Ad_Open"), 1);
}

TEST_F(AdManager, AFailedFirstLoadIsNeverRepeated) {
    // Unlike a banner, a failed full-screen load is not tried again: with fill back for 0.6 s the
    // counts still stand at one, and a show merely logs that the ad is not ready.
    network().setFill(false);
    startAds();
    network().setFill(true);
    run(30);
    EXPECT_EQ(network().loadCount(AdKind::Interstitial), 1);
    EXPECT_EQ(network().loadCount(AdKind::Rewarded), 1);
    EXPECT_EQ(rl::log::count("Interstitial ad failed to loadNo fill."), 1u);
    EXPECT_EQ(rl::log::errorCount("Rewarded ad failed to load an ad with error : No fill."), 1u);
    EXPECT_FALSE(ads().interstitialReady());
    ads().ShowInterstitialAd();
    EXPECT_EQ(rl::log::count("Intersititial ad not ready!!"), 1u);
    ads().ShowRewardedAd();
    EXPECT_EQ(rl::log::count("Rewarded ad not ready"), 1u);
}

TEST_F(AdManager, AShowThatFailsLoadsTheNextAndReloadsNothing) {
    startAds();
    openRewarded();
    const int loads = engine.sceneLoads();
    ads().ShowInterstitialAd();  // another full-screen ad is showing: the network refuses
    run(2);
    // A refused show uses up the ad, so a second load follows. The scene stays as it is, because
    // only a close after a real showing sends the player to the home screen.
    EXPECT_EQ(network().loadCount(AdKind::Interstitial), 2);
    EXPECT_EQ(engine.sceneLoads(), loads);
    EXPECT_TRUE(ads().interstitialReady());
}

TEST_F(AdManager, ACopyFromALaterLoadLeavesTheManagerAndItsAds) {
    startAds();
    ads().ShowTopBanner(false);
    run(2);
    // Kept as a bare address for comparison only. The reload builds a second GoogleAds, which has
    // to give way to the first one without touching the ads it holds.
    GoogleAds* first = GoogleAds::instance.get();
    rl::AdId inter = ads().interstitialAd, banner = ads().bannerView;
    engine.loadScene(0);
    run(3);
    EXPECT_EQ(GoogleAds::instance.get(), first);
    EXPECT_EQ(ads().interstitialAd, inter);
    EXPECT_EQ(ads().bannerView, banner);
    int managers = 0;
    // The comparison yields 0 or 1, so this counts the live managers; one means that the copy from
    // the reload has gone, not merely that instance ignores it.
    for (rl::Behaviour* b : engine.liveBehaviours())
        managers += dynamic_cast<GoogleAds*>(b) != nullptr;
    EXPECT_EQ(managers, 1);
}

TEST_F(AdManager, IdsComeFromTheSettings) {
    // Settings are given before the scene load, as the manager takes its ids from them when it
    // starts. The units left unset keep ids that also pass the form check.
    settings.set("ad_rewarded_id", "ca-app-pub-1111111111111111/2222222222");
    startAds();
    EXPECT_EQ(ads().rewardedId, "ca-app-pub-1111111111111111/2222222222");
    EXPECT_EQ(rl::log::count("Rewarded ad loaded with response : headless ad network, unit "
                             "ca-app-pub-1111111111111111/2222222222"),
              1u);
    EXPECT_TRUE(isAdNetworkId(ads().appId, '~'));
    for (const std::string* unit : {&ads().bannerId, &ads().interId})
        EXPECT_TRUE(isAdNetworkId(*unit, '/')) << *unit;
}

TEST_F(AdManager, AMalformedIdIsReportedAtStartAndItsKindStaysUnloaded) {
    // The part after the slash has nine digits instead of ten. The report comes at the start, and
    // the bad id blocks only its own kind: the rewarded ad still loads, and showing a banner sends
    // no request at all.
    settings.set("ad_interstitial_id", "ca-app-pub-3940256099942544/103317371");
    settings.set("ad_banner_id", "banner");
    startAds();
    EXPECT_EQ(rl::log::errorCount("GoogleAds: interId \"ca-app-pub-3940256099942544/103317371\" "
                                  "is not an ad network id (ca-app-pub-, 16 digits, /, 10 "
                                  "digits); no interstitial will load"),
              1u);
    EXPECT_EQ(rl::log::errorCount("GoogleAds: bannerId \"banner\" is not an ad network id "
                                  "(ca-app-pub-, 16 digits, /, 10 digits); no banner will load"),
              1u);
    EXPECT_EQ(network().loadCount(AdKind::Interstitial), 0);
    EXPECT_TRUE(ads().rewardedReady());
    ads().ShowTopBanner(false);
    EXPECT_EQ(network().loadCount(AdKind::Banner), 0);
}

TEST(AdNetworkId, TheNetworksForm) {
    struct Case {
        const char* id;
        char separator;
        bool ok;
    };
    // The separator tells an app id (~) from an ad unit id (/), so a well-formed id with the other
    // one is refused. The rest step just outside the form: 15 or 17 digits in the first part, 9 or
    // 11 in the second, a letter in either, capitals in the prefix and a leading space. The whole
    // string has to match, not a part of it.
    const Case cases[] = {
        {"ca-app-pub-3940256099942544~3347511713", '~', true},
        {"ca-app-pub-3940256099942544/6300978111", '/', true},
        {"ca-app-pub-3940256099942544/6300978111", '~', false},
        {"ca-app-pub-3940256099942544~3347511713", '/', false},
        {"ca-app-pub-394025609994254/6300978111", '/', false},
        {"ca-app-pub-39402560999425440/6300978111", '/', false},
        {"ca-app-pub-3940256099942544/630097811", '/', false},
        {"ca-app-pub-3940256099942544/63009781111", '/', false},
        {"ca-app-pub-39402560999425x4/6300978111", '/', false},
        {"ca-app-pub-3940256099942544/630097811x", '/', false},
        {"CA-APP-PUB-3940256099942544/6300978111", '/', false},
        {" ca-app-pub-3940256099942544/6300978111", '/', false},
        {"", '/', false},
    };
    for (const Case& c : cases) EXPECT_EQ(isAdNetworkId(c.id, c.separator), c.ok) << c.id;
}

}  // namespace
}  // namespace game::test
