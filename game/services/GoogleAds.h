#pragma once
// The game's one front to the ad network: at most one top banner view, one interstitial and
// one rewarded ad. It starts the network only when the remote switches turn ads on
// (AdsInit), then keeps an interstitial and a rewarded ad loaded, loading the next each time
// one has been shown. A reward starts the coin burst; full-screen ads mute the music while
// they are open. The first manager of the app process survives every reload.
//
// Settings (the scene may override the fields): "ad_app_id", "ad_banner_id",
// "ad_interstitial_id", "ad_rewarded_id", and "ad_interstitial_keyword", the targeting
// keyword of interstitial requests.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/platform/AdNetwork.h"

namespace rl {
class TypeRegistry;
}

namespace game {

// The ad network's id form: "ca-app-pub-", a 16-digit publisher number, then `separator`
// ('~' for the application id, '/' for ad units) and a 10-digit number.
bool isAdNetworkId(std::string_view id, char separator);

class GoogleAds : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name
    static inline rl::Ref<GoogleAds> instance;

    std::string appId;       // the application id; held, passed to no call
    std::string bannerId;    // ad unit of the banner
    std::string interId;     // ad unit of the interstitial
    std::string rewardedId;  // ad unit of the rewarded ad

    rl::AdId bannerView;      // the current banner, or none
    rl::AdId interstitialAd;  // the loaded interstitial, or none (none: not ready)
    rl::AdId rewardedAd;      // the loaded rewarded ad, or none

    GoogleAds();  // the four ids from the settings, else the defaults

    void Awake() override;
    // Shows the reward button of each new scene load while it can pay out.
    void Update() override;

    void AdsInit();
    void ShowTopBanner(bool isTop);  // isTop is ignored: the banner is always at the top
    void HideTopBanner();
    void DestroyBannerAd();
    void ShowInterstitialAd();
    void ShowRewardedAd();
    void LoadInterstitialAd();
    void LoadRewardedAd();
    void AdsButtonClose();

    // A loaded ad that can be shown now.
    bool interstitialReady() const;
    bool rewardedReady() const;

  private:
    void LoadBannerAd(bool isTop);
    void CreateBannerView(bool isTop);
    rl::BannerEvents ListenToBannerEvents();
    void InterstitialEvent(rl::AdId ad);
    void RewardedAdEvents(rl::AdId ad);
    void OnReward(const rl::AdReward& reward);
    // After a failed banner load: the first retry at once, then after 1 s, doubling up to 60 s.
    void retryBanner(const std::string& error);

    // "Is_Ad_Open" and the music around a full-screen ad, while the music is on.
    void holdMusic();
    void releaseMusic();
    void setMusicVolume(float volume);
    void reportMalformedIds() const;
    rl::AdNetwork* network() const;

    static constexpr float kBannerRetryFirst = 1.0f;  // s, the first delayed retry
    static constexpr float kBannerRetryMax = 60.0f;   // s, the longest wait between retries
    float bannerRetryDelay_ = 0;                      // s before the next retry; 0: at once
    unsigned bannerGeneration_ = 0;                   // moves on with every destroyed view
    bool bannerHidden_ = false;        // hidden by the game: a retried view stays hidden
    rl::Ref<rl::Behaviour> loadSeen_;  // the run controller of the load looked at last
};

}  // namespace game
