#pragma once
// The ad network: one top banner at a time, plus interstitial and rewarded full-screen ads.
// Every callback and event is delivered on the main thread through the MainThreadQueue,
// never from inside the call that asked for it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rl {

// Names one banner view or one loaded full-screen ad. Ids are never reused, so a handle
// whose ad was destroyed stays dead: `exists` answers false and every call on it does nothing.
struct AdId {
    std::uint32_t value = 0;  // 0 is the empty handle
    explicit operator bool() const { return value != 0; }
    friend bool operator==(AdId, AdId) = default;
};

// Revenue reported for one ad.
struct AdValue {
    std::int64_t micros = 0;  // value in millionths of the currency unit
    std::string currency;     // ISO 4217 code, e.g. "USD"
};

// What a rewarded ad pays the player.
struct AdReward {
    std::string type;   // the reward's name as the ad unit defines it
    double amount = 0;  // how much of it
};

// Targeting of a load; empty means an untargeted request.
struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdLoadResult {
    AdId ad;                           // set exactly when the load succeeded
    std::optional<std::string> error;  // why the load failed, when it did
    std::string response;              // the network's response information, as text
};

struct BannerEvents {
    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void(const AdValue& value)> onPaid;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onOpened;  // the banner opened full-screen content
    std::function<void()> onClosed;  // that content was closed
};

struct FullScreenAdEvents {
    std::function<void(const AdValue& value)> onPaid;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const std::string& error)> onFailedToOpen;
};

using AdLoadCallback = std::function<void(const AdLoadResult& result)>;
using AdRewardCallback = std::function<void(const AdReward& reward)>;

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    // Starts the network; onComplete runs once it is ready.
    virtual void initialize(std::function<void()> onComplete) = 0;

    // Creates a standard-size banner view at the top of the screen and loads it. The view
    // shows itself once loaded unless it was hidden meanwhile.
    virtual AdId loadBanner(const std::string& adUnit, BannerEvents events) = 0;
    virtual void showBanner(AdId banner) = 0;
    virtual void hideBanner(AdId banner) = 0;

    // Loads a full-screen ad; `done` receives the ad or the load error.
    virtual void loadInterstitial(const std::string& adUnit, const AdRequest& request,
                                  AdLoadCallback done) = 0;
    virtual void loadRewarded(const std::string& adUnit, const AdRequest& request,
                              AdLoadCallback done) = 0;
    // Replaces the event handlers of a loaded full-screen ad.
    virtual void setEvents(AdId ad, FullScreenAdEvents events) = 0;
    // True while the ad is loaded and has not been shown yet; a full-screen ad shows once.
    virtual bool canShow(AdId ad) const = 0;
    // Presents a full-screen ad. onReward runs when the player earns a rewarded ad's reward;
    // interstitials never call it (pass {}). A show that cannot happen reports onFailedToOpen.
    virtual void show(AdId ad, AdRewardCallback onReward) = 0;

    // Releases a banner view or a full-screen ad; its pending events are dropped.
    virtual void destroy(AdId ad) = 0;
    virtual bool exists(AdId ad) const = 0;
};

}  // namespace rl
