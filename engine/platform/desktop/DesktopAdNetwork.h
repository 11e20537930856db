#pragma once
// The ad network of the desktop: a local test network that answers like a real one. Loads
// answer after a short latency of real time (a paused game still gets its ads), fill and
// failures come from the settings, and the ads are drawn in the game window through the
// engine's own UI: a strip at the top for the banner, a dimmed full-screen card with a
// countdown and a close button for interstitials and rewarded ads.
//
// Timing: load answers, countdowns and the reward follow the engine's unscaled clock, checked
// once a frame by the overlay's behaviour. Every callback and event reaches the game through
// the MainThreadQueue, in the order caused, never from inside the call that caused it.
//
// The overlay is one root object "Ad Overlay" (a canvas above the game's, surviving scene
// loads) with two layers: "Banners" (each loaded, shown banner is a "Banner" strip) and, drawn
// over them, "FullScreen" (the open ad's "Interstitial" or "Rewarded" card, whose "Close"
// button wakes up when its countdown ends). The full-screen backdrop takes every pointer
// press, so nothing of the game below is hit while an ad is open.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/platform/AdNetworkBase.h"

namespace rl {

class Button;
class DesktopAdNetwork;
class Engine;
class GameObject;
class Settings;
class Text;
class TypeRegistry;

struct DesktopAdDef {
    float latency = 0.3f;              // seconds of real time from a load to its answer
    bool fill = true;                  // whether loads fill at all
    float failureRate = 0;             // chance (0..1) that a load fails anyway
    float interstitialCloseDelay = 3;  // seconds before an interstitial may be closed
    float rewardDelay = 5;             // seconds a rewarded ad runs before it pays
    int sortingOrder = 1000;           // the overlay canvas, above the game's canvases
    AdReward reward{"coins", 10};      // what a rewarded ad pays
};

// "ad_latency_ms" (whole milliseconds, default 300), "ad_fill" ("on" or "off", default on),
// "ad_failure_rate" (0..1, default 0). A malformed value gives one error-log line and the
// default.
DesktopAdDef adDefFromSettings(const Settings& settings);

// The overlay's behaviour: it runs the network's clock every frame and takes the overlay's
// buttons by name ("Close", "Click"), as any scene button would.
class AdOverlay final : public Behaviour {
  public:
    void Update() override;
    void Close();  // the open full-screen ad's close button
    void Click();  // the player taps the ad itself

  private:
    friend class DesktopAdNetwork;
    DesktopAdNetwork* network_ = nullptr;  // none once the network is gone
};

// Registers AdOverlay and its operations (the UI types first, when missing).
void registerAdOverlayType(TypeRegistry& registry);

class DesktopAdNetwork final : public AdNetworkBase {
  public:
    // The engine must be running when a load or show is asked; the network may outlive it.
    // Non-finite or out-of-range values of `def` are refused with one error line each and
    // replaced by the defaults.
    explicit DesktopAdNetwork(Engine& engine, const DesktopAdDef& def = {});
    ~DesktopAdNetwork() override;

    // ---- the overlay's side ------------------------------------------------------------
    // Answers the loads that are due, runs the open ad's countdown and pays its reward.
    // Closing the open ad (once its countdown ends) and tapping it are the base's
    // closeOpenAd and clickOpenAd.
    void tick();

    const DesktopAdDef& def() const { return def_; }
    // The overlay's root object, or nullptr before the first load or show.
    GameObject* overlay() const { return root_.get(); }

  private:
    struct DesktopAd : Ad {
        double due = 0;             // unscaled time the load answers
        bool answerPosted = false;  // the load's answer is on its way
        double openedAt = 0;        // unscaled time the full-screen ad opened
        bool closable = false;
        Ref<GameObject> view;  // the banner strip or the full-screen card
        Ref<Text> countdown;
        Ref<Button> close;
    };
    static DesktopAd& of(Ad& ad) { return static_cast<DesktopAd&>(ad); }

    std::unique_ptr<Ad> makeAd() override;
    void loadAsked(AdId id, Ad& ad) override;
    std::optional<std::string> decideFailure() override;
    std::string response(const Ad& ad) const override;
    void bannerLoaded(AdId id, Ad& banner) override;
    void drawBanner(Ad& banner) override { buildStrip(of(banner)); }
    void opened(AdId id, Ad& ad) override;
    bool mayClose(const Ad& ad) const override {
        return static_cast<const DesktopAd&>(ad).closable;
    }
    void dropView(Ad& ad) override;

    double now() const;

    // The overlay objects, made when first needed and again if something removed them.
    GameObject& root();
    GameObject& layer(const char* name);
    void buildStrip(DesktopAd& banner);
    void buildFullScreen(DesktopAd& ad);
    void runCountdown(AdId id, DesktopAd& ad);

    Engine& engine_;
    DesktopAdDef def_;
    Ref<GameObject> root_;
    Ref<AdOverlay> behaviour_;
};

}  // namespace rl
