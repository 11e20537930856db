#pragma once
// The ad network without a network. The script decides whether loads fill and plays the
// player's part (closing the open full-screen ad, earning its reward).
//
// Timing: every asynchronous result and event arrives on the next drain of the
// MainThreadQueue after the call or script command that caused it, in the order caused.
// Whether a load fills is fixed when the load is requested.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/AdNetwork.h"
#include "engine/platform/GuardedPoster.h"

namespace rl {

enum class AdKind { Banner, Interstitial, Rewarded };
enum class BannerState { None, Loading, Shown, Hidden };
enum class FullScreenState { None, Loading, Ready, Open };

std::string_view bannerStateName(BannerState state);  // "none", "loading", "shown", "hidden"
std::string_view fullScreenStateName(FullScreenState state);  // "none", "loading", "ready", "open"

class HeadlessAdNetwork final : public AdNetwork {
  public:
    explicit HeadlessAdNetwork(MainThreadQueue& queue) : poster_(queue) {}

    void initialize(std::function<void()> onComplete) override;
    AdId loadBanner(const std::string& adUnit, BannerEvents events) override;
    void showBanner(AdId banner) override;
    void hideBanner(AdId banner) override;
    void loadInterstitial(const std::string& adUnit, const AdRequest& request,
                          AdLoadCallback done) override;
    void loadRewarded(const std::string& adUnit, const AdRequest& request,
                      AdLoadCallback done) override;
    void setEvents(AdId ad, FullScreenAdEvents events) override;
    bool canShow(AdId ad) const override;
    void show(AdId ad, AdRewardCallback onReward) override;
    void destroy(AdId ad) override;
    bool exists(AdId ad) const override;

    // Script.
    void setFill(bool fill) { fill_ = fill; }  // ads fill on|off (default on)
    void setReward(AdReward reward);           // default {"coins", 10}
    bool closeOpenAd();                        // ad close: false when no full-screen ad is open
    bool rewardOpenAd();  // ad reward: false unless a rewarded ad is open and not yet paid
    bool clickOpenAd();   // the player taps the open full-screen ad

    // Queries.
    bool fill() const { return fill_; }
    bool initialized() const { return initialized_; }
    BannerState banner() const;            // ads.banner: the newest banner view
    FullScreenState interstitial() const;  // ads.interstitial
    FullScreenState rewarded() const;      // ads.rewarded
    int loadCount(AdKind kind) const;      // loads requested so far

  private:
    enum class Stage { Loading, Loaded, Failed, Open, Spent };
    struct Ad {
        AdKind kind = AdKind::Banner;
        Stage stage = Stage::Loading;
        bool willFill = true;
        bool visible = true;  // banners
        bool paid = false;    // rewarded: the reward was earned
        BannerEvents bannerEvents;
        FullScreenAdEvents events;
        AdRewardCallback onReward;
    };

    void loadFullScreen(AdKind kind, const std::string& adUnit, AdLoadCallback done);
    FullScreenState fullScreenState(AdKind kind) const;
    Ad* find(AdId id);
    const Ad* find(AdId id) const;
    AdId openAd() const;
    // Posts `event` for the ad; it is dropped if the ad is gone by then.
    template <typename Pick>
    void postEvent(AdId id, Pick pick);

    GuardedPoster poster_;
    std::map<std::uint32_t, Ad> ads_;
    std::uint32_t nextId_ = 1;
    bool fill_ = true;
    bool initialized_ = false;
    AdReward reward_{"coins", 10};
    std::map<AdKind, int> loads_;
};

}  // namespace rl
