#pragma once
// What every ad network keeps the same way: the ads by id and the stage each one is at, the
// rules of showing (a full-screen ad shows only while loaded, once, and one at a time) with
// their error texts, and the events, each posted through the MainThreadQueue and dropped if
// its ad is gone by the time it arrives. A backend decides whether and when a load answers
// and what the player sees, through the hooks below.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

class AdNetworkBase : public AdNetwork {
  public:
    AdNetworkBase(const AdNetworkBase&) = delete;
    AdNetworkBase& operator=(const AdNetworkBase&) = delete;

    void initialize(std::function<void()> onComplete) final;
    AdId loadBanner(const std::string& adUnit, BannerEvents events) final;
    void showBanner(AdId banner) final;
    void hideBanner(AdId banner) final;
    void loadInterstitial(const std::string& adUnit, const AdRequest& request,
                          AdLoadCallback done) final;
    void loadRewarded(const std::string& adUnit, const AdRequest& request,
                      AdLoadCallback done) final;
    void setEvents(AdId ad, FullScreenAdEvents events) final;
    bool canShow(AdId ad) const final;
    void show(AdId ad, AdRewardCallback onReward) final;
    void destroy(AdId ad) final;
    bool exists(AdId ad) const final;

    // The player's part. Closes the open full-screen ad: false when none is open or the
    // backend does not let it close yet.
    bool closeOpenAd();
    // The player taps the open full-screen ad: false when none is open.
    bool clickOpenAd();

    // Queries.
    bool initialized() const { return initialized_; }
    BannerState banner() const;            // the newest banner view
    FullScreenState interstitial() const;  // the most advanced interstitial
    FullScreenState rewarded() const;      // the most advanced rewarded ad
    int loadCount(AdKind kind) const;      // loads requested so far

  protected:
    enum class Stage { Loading, Loaded, Failed, Open, Spent };
    // One ad; a backend derives its own to keep what it draws.
    struct Ad {
        virtual ~Ad() = default;
        AdKind kind = AdKind::Banner;
        Stage stage = Stage::Loading;
        std::string unit;
        std::optional<std::string> failure;  // why the load fails, fixed when it is asked
        bool visible = true;                 // banners: not hidden
        bool paid = false;                   // rewarded: the reward was earned
        BannerEvents bannerEvents;
        FullScreenAdEvents events;
        AdLoadCallback onLoad;
        AdRewardCallback onReward;
    };

    explicit AdNetworkBase(MainThreadQueue& queue) : poster_(queue) {}

    // ---- the backend's hooks --------------------------------------------------------------
    virtual std::unique_ptr<Ad> makeAd() { return std::make_unique<Ad>(); }
    // A load is being asked: the backend arranges for answerLoad(id) to run later.
    virtual void loadAsked(AdId id, Ad& ad) = 0;
    // Why the load being asked will fail, or nothing when it fills.
    virtual std::optional<std::string> decideFailure() = 0;
    // The network's response text for a full-screen load that filled.
    virtual std::string response(const Ad& ad) const = 0;
    // A banner has loaded, just before its onLoaded handler runs.
    virtual void bannerLoaded(AdId /*id*/, Ad& /*banner*/) {}
    // A loaded banner was asked to show again.
    virtual void drawBanner(Ad& /*banner*/) {}
    // A full-screen ad has opened; its opened and impression events are on their way.
    virtual void opened(AdId /*id*/, Ad& /*ad*/) {}
    virtual bool mayClose(const Ad& /*ad*/) const { return true; }
    // What the backend drew for the ad goes: it was hidden, closed or destroyed.
    virtual void dropView(Ad& /*ad*/) {}

    // ---- for the backends -----------------------------------------------------------------
    // The load's answer: the ad loads or fails (a failed full-screen load leaves no ad).
    void answerLoad(AdId id);
    // An impression, if the banner is still loaded and shown when the event arrives.
    void postBannerImpression(AdId id);
    // Pays a rewarded ad's reward, on the next drain.
    void payReward(AdId id, Ad& ad, const AdReward& reward);
    void post(std::function<void()> task) { poster_.post(std::move(task)); }
    Ad* find(AdId id);
    const Ad* find(AdId id) const;
    AdId openAd() const;
    std::map<std::uint32_t, std::unique_ptr<Ad>>& ads() { return ads_; }

  private:
    AdId request(AdKind kind, const std::string& adUnit);
    FullScreenState fullScreenState(AdKind kind) const;
    // Posts `pick` for the ad; it is dropped if the ad is gone by then.
    template <typename Pick>
    void postEvent(AdId id, Pick pick);

    GuardedPoster poster_;
    std::map<std::uint32_t, std::unique_ptr<Ad>> ads_;
    std::uint32_t nextId_ = 1;
    bool initialized_ = false;
    std::map<AdKind, int> loads_;
};

}  // namespace rl
