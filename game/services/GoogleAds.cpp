#include "game/services/GoogleAds.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameServices.h"
#include "game/audio/SoundController.h"
#include "game/coins/CoinAnim.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/Keys.h"
#include "game/services/FireBaseCheck.h"

namespace game {
namespace {

// The network's public test ids. The banner has no live unit of ours yet: the operators
// set "ad_banner_id" to the game's production unit in the settings.
constexpr const char* kDefaultAppId = "ca-app-pub-3940256099942544~3347511713";
constexpr const char* kDefaultBannerId = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kDefaultInterId = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kDefaultRewardedId = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kDefaultKeyword = "driving-game";

constexpr float kMusicVolume = 0.5f;     // the music's volume while it is on
constexpr float kAdsButtonDelay = 1.0f;  // seconds from the reward to hiding the button

bool digits(std::string_view text, std::size_t count) {
    if (text.size() != count) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Whether the music is on: "vol" 0.0 (the default). Off is 1.0.
bool musicOn() {
    return prefs().getFloat(keys::kMusicOff) == 0.0f;
}

// The reward amount as a plain decimal number: 10 -> "10", 2.5 -> "2.5".
std::string amountText(double amount) {
    std::array<char, 32> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), amount);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string();
}

}  // namespace

bool isAdNetworkId(std::string_view id, char separator) {
    constexpr std::string_view kPrefix = "ca-app-pub-";
    if (id.substr(0, kPrefix.size()) != kPrefix) return false;
    id.remove_prefix(kPrefix.size());
    return id.size() == 16 + 1 + 10 && digits(id.substr(0, 16), 16) && id[16] == separator &&
           digits(id.substr(17), 10);
}

GoogleAds::GoogleAds()
    : appId(settings().get("ad_app_id", kDefaultAppId)),
      bannerId(settings().get("ad_banner_id", kDefaultBannerId)),
      interId(settings().get("ad_interstitial_id", kDefaultInterId)),
      rewardedId(settings().get("ad_rewarded_id", kDefaultRewardedId)) {}

rl::AdNetwork* GoogleAds::network() const {
    return platform().ads.get();
}

void GoogleAds::Awake() {
    if (instance) {
        engine().destroy(&gameObject());  // a later load's copy; the network is untouched
        return;
    }
    engine().dontDestroyOnLoad(&gameObject());
    instance = this;
    // No ad is open at app start. An app that ended while one was open left the flag set,
    // and the music rule would obey it instead of the player's setting.
    if (prefs().getInt(keys::kAdOpen) != 0) prefs().setInt(keys::kAdOpen, 0);
}

// Every load builds its reward button hidden; it shows while the switches let it ask for an
// ad and a rewarded ad is ready to pay out. After that first look at a load the button is
// the load's own (a reward hides it a second later).
void GoogleAds::Update() {
    FollowCamera* run = FollowCamera::instance.get();
    if (!run || loadSeen_.get() == run) return;
    loadSeen_ = run;
    if (FireBaseCheck::IsAdsOn && FireBaseCheck::IsGoogleAds && rewardedReady() && run->AdsButton)
        run->AdsButton->setActive(true);
}

// A kind whose id is malformed never loads; the lines say which and why.
void GoogleAds::reportMalformedIds() const {
    struct Id {
        const char* field;
        const std::string& value;
        char separator;
        const char* consequence;
    };
    const Id ids[] = {
        {"appId", appId, '~', "it is kept but passed to no call"},
        {"bannerId", bannerId, '/', "no banner will load"},
        {"interId", interId, '/', "no interstitial will load"},
        {"rewardedId", rewardedId, '/', "no rewarded ad will load"},
    };
    for (const Id& id : ids) {
        if (isAdNetworkId(id.value, id.separator)) continue;
        rl::log::error(std::string("GoogleAds: ") + id.field + " \"" + id.value +
                       "\" is not an ad network id (ca-app-pub-, 16 digits, " + id.separator +
                       ", 10 digits); " + id.consequence);
    }
}

void GoogleAds::AdsInit() {
    rl::AdNetwork* ads = network();
    if (!ads) {
        rl::log::error("GoogleAds: the platform has no ad network");
        return;
    }
    reportMalformedIds();
    // The network delivers every event and callback on the main thread; there is no
    // separate option to set.
    rl::Ref<GoogleAds> self(this);
    ads->initialize([self] {
        if (!self) return;
        rl::log::info("Ads Initialised !!");
        self->LoadRewardedAd();
        self->LoadInterstitialAd();
    });
}

// ---- banner ------------------------------------------------------------------------------

void GoogleAds::ShowTopBanner(bool isTop) {
    if (prefs().getInt(keys::kRemoveAds) != 0) return;
    rl::AdNetwork* ads = network();
    if (!ads) return;
    bannerHidden_ = false;
    if (bannerView) {
        ads->showBanner(bannerView);
        return;
    }
    bannerRetryDelay_ = 0;  // a fresh request: a failure is retried at once again
    LoadBannerAd(isTop);
}

void GoogleAds::HideTopBanner() {
    if (prefs().getInt(keys::kRemoveAds) != 0) return;
    rl::AdNetwork* ads = network();
    bannerHidden_ = true;
    if (ads && bannerView) ads->hideBanner(bannerView);
}

void GoogleAds::LoadBannerAd(bool /*isTop*/) {
    rl::AdNetwork* ads = network();
    if (!ads || !isAdNetworkId(bannerId, '/')) return;
    CreateBannerView(false);
    rl::BannerEvents events = ListenToBannerEvents();
    rl::log::info("Loading banner Ad !!");
    // The network makes the view (standard banner size, top of the screen) with its load;
    // a loaded view shows itself.
    bannerView = ads->loadBanner(bannerId, std::move(events));
    if (bannerHidden_) ads->hideBanner(bannerView);  // a retry while the game hides the banner
}

void GoogleAds::CreateBannerView(bool /*isTop*/) {
    if (bannerView) DestroyBannerAd();
}

rl::BannerEvents GoogleAds::ListenToBannerEvents() {
    rl::BannerEvents events;
    rl::Ref<GoogleAds> self(this);
    events.onLoaded = [self] {
        if (self) self->bannerRetryDelay_ = 0;
    };
    events.onFailedToLoad = [self](const std::string& error) {
        if (self) self->retryBanner(error);
    };
    return events;
}

// A network without fill fails every load; retrying each at once would load a banner every
// frame. A destroyed view (or a newer one) cancels a retry that is still waiting.
void GoogleAds::retryBanner(const std::string& error) {
    const float delay = bannerRetryDelay_;
    bannerRetryDelay_ = delay == 0 ? kBannerRetryFirst : std::min(delay * 2, kBannerRetryMax);
    rl::log::info("Banner ad failed to load: " + error + "; loading again " +
                  (delay == 0 ? std::string("at once")
                              : "in " + std::to_string(static_cast<int>(delay)) + " s"));
    if (delay == 0) {
        LoadBannerAd(false);
        return;
    }
    rl::Ref<GoogleAds> self(this);
    const unsigned generation = bannerGeneration_;
    engine().schedule(this, delay, [self, generation] {
        if (self && self->bannerView && self->bannerGeneration_ == generation)
            self->LoadBannerAd(false);
    });
}

void GoogleAds::DestroyBannerAd() {
    if (!bannerView) return;
    rl::log::info("Destroying banner Ad");
    if (rl::AdNetwork* ads = network()) ads->destroy(bannerView);
    bannerView = {};
    ++bannerGeneration_;
}

// ---- interstitial ----------------------------------------------------------------------------

void GoogleAds::LoadInterstitialAd() {
    rl::AdNetwork* ads = network();
    if (!ads) return;
    if (interstitialAd) {
        ads->destroy(interstitialAd);
        interstitialAd = {};
    }
    if (!isAdNetworkId(interId, '/')) return;
    rl::AdRequest request;
    request.keywords.push_back(settings().get("ad_interstitial_keyword", kDefaultKeyword));
    rl::Ref<GoogleAds> self(this);
    ads->loadInterstitial(interId, request, [self, ads](const rl::AdLoadResult& result) {
        if (!self) {
            if (result.ad) ads->destroy(result.ad);
            return;
        }
        if (!result.ad || result.error) {
            // Not repeated: no interstitial until the app starts again.
            if (result.ad) ads->destroy(result.ad);
            rl::log::info("Interstitial ad failed to load" + result.error.value_or(""));
            return;
        }
        rl::log::info("Interstitial ad loaded !!" + result.response);
        if (self->interstitialAd && self->interstitialAd != result.ad)
            ads->destroy(self->interstitialAd);  // an earlier load that came back first
        self->interstitialAd = result.ad;
        self->InterstitialEvent(result.ad);
    });
}

void GoogleAds::InterstitialEvent(rl::AdId ad) {
    rl::AdNetwork* ads = network();
    if (!ads) return;
    rl::Ref<GoogleAds> self(this);
    rl::FullScreenAdEvents events;
    events.onClicked = [] { rl::log::info("Interstitial ad was clicked."); };
    events.onOpened = [self] {
        if (!self) return;
        self->holdMusic();
        FollowCamera::Retry = 0;
        FollowCamera::RetryAds = false;
    };
    // Every interstitial ends on the home screen of a fresh load.
    events.onClosed = [self] {
        if (!self) return;
        self->releaseMusic();
        FollowCamera::RetryAds = false;
        FollowCamera::Retry = 0;
        self->engine().loadScene(0);
        self->LoadInterstitialAd();
    };
    events.onFailedToOpen = [self](const std::string&) {
        if (self) self->LoadInterstitialAd();
    };
    ads->setEvents(ad, std::move(events));
}

void GoogleAds::ShowInterstitialAd() {
    if (!interstitialReady()) {
        rl::log::info("Intersititial ad not ready!!");
        return;
    }
    network()->show(interstitialAd, {});
}

bool GoogleAds::interstitialReady() const {
    rl::AdNetwork* ads = network();
    return ads && interstitialAd && ads->canShow(interstitialAd);
}

// ---- rewarded
// ------------------------------------------------------------------------------------

void GoogleAds::LoadRewardedAd() {
    rl::AdNetwork* ads = network();
    if (!ads) return;
    if (rewardedAd) {
        ads->destroy(rewardedAd);
        rewardedAd = {};
    }
    if (!isAdNetworkId(rewardedId, '/')) return;
    rl::log::info("Loading the rewarded ad.");
    rl::Ref<GoogleAds> self(this);
    ads->loadRewarded(rewardedId, rl::AdRequest{}, [self, ads](const rl::AdLoadResult& result) {
        if (!self) {
            if (result.ad) ads->destroy(result.ad);
            return;
        }
        if (!result.ad || result.error) {
            // Not repeated: no rewarded ad until the app starts again.
            if (result.ad) ads->destroy(result.ad);
            rl::log::error("Rewarded ad failed to load an ad with error : " +
                           result.error.value_or(""));
            return;
        }
        rl::log::info("Rewarded ad loaded with response : " + result.response);
        if (self->rewardedAd && self->rewardedAd != result.ad) ads->destroy(self->rewardedAd);
        self->rewardedAd = result.ad;
        self->RewardedAdEvents(result.ad);
    });
}

void GoogleAds::RewardedAdEvents(rl::AdId ad) {
    rl::AdNetwork* ads = network();
    if (!ads) return;
    rl::Ref<GoogleAds> self(this);
    rl::FullScreenAdEvents events;
    events.onOpened = [self] {
        if (self) self->holdMusic();
    };
    events.onClosed = [self] {
        if (!self) return;
        self->releaseMusic();
        self->LoadRewardedAd();
    };
    events.onFailedToOpen = [self](const std::string&) {
        if (self) self->LoadRewardedAd();
    };
    ads->setEvents(ad, std::move(events));
}

void GoogleAds::ShowRewardedAd() {
    if (!rewardedReady()) {
        rl::log::info("Rewarded ad not ready");
        return;
    }
    rl::Ref<GoogleAds> self(this);
    network()->show(rewardedAd, [self](const rl::AdReward& reward) {
        if (self) self->OnReward(reward);
    });
}

bool GoogleAds::rewardedReady() const {
    rl::AdNetwork* ads = network();
    return ads && rewardedAd && ads->canShow(rewardedAd);
}

// The coins come from the burst (20 a flyer); the reward's own type and amount are only logged.
void GoogleAds::OnReward(const rl::AdReward& reward) {
    rl::log::info(reward.type + "====== " + amountText(reward.amount));
    Invoke("AdsButtonClose", kAdsButtonDelay);
    if (FollowCamera* run = FollowCamera::instance.get()) {
        CoinAnim::owe(static_cast<std::size_t>(std::count_if(
            run->CoinsAnimation.begin(), run->CoinsAnimation.end(),
            [](const rl::Ref<CoinAnim>& flyer) { return static_cast<bool>(flyer); })));
        StartCoroutine(run->doCoinAnimation());
    }
}

void GoogleAds::AdsButtonClose() {
    FollowCamera* run = FollowCamera::instance.get();
    if (run && run->AdsButton) run->AdsButton->setActive(false);
}

// ---- music
// ----------------------------------------------------------------------------------------

void GoogleAds::holdMusic() {
    if (!musicOn()) return;  // music off: it stays silent and "Is_Ad_Open" is not written
    prefs().setInt(keys::kAdOpen, 1);
    setMusicVolume(0);
}

void GoogleAds::releaseMusic() {
    if (!musicOn()) return;
    prefs().setInt(keys::kAdOpen, 0);
    setMusicVolume(kMusicVolume);
}

void GoogleAds::setMusicVolume(float volume) {
    SoundController* sound = SoundController::Instance.get();
    if (sound && sound->backgraundmusic) sound->backgraundmusic->setVolume(volume);
}

void GoogleAds::bind(rl::TypeRegistry& r) {
    r.add<GoogleAds, rl::Behaviour>("GoogleAds")
        .instance("instance", &GoogleAds::instance)
        .field("appId", &GoogleAds::appId)
        .field("bannerId", &GoogleAds::bannerId)
        .field("interId", &GoogleAds::interId)
        .field("rewardedId", &GoogleAds::rewardedId)
        .operation("AdsInit", &GoogleAds::AdsInit)
        .operation("ShowTopBanner", &GoogleAds::ShowTopBanner)
        .operation("HideTopBanner", &GoogleAds::HideTopBanner)
        .operation("DestroyBannerAd", &GoogleAds::DestroyBannerAd)
        .operation("ShowInterstitialAd", &GoogleAds::ShowInterstitialAd)
        .operation("ShowRewardedAd", &GoogleAds::ShowRewardedAd)
        .operation("LoadInterstitialAd", &GoogleAds::LoadInterstitialAd)
        .operation("LoadRewardedAd", &GoogleAds::LoadRewardedAd)
        .operation("AdsButtonClose", &GoogleAds::AdsButtonClose);
}

}  // namespace game
