#include "engine/platform/desktop/DesktopAdNetwork.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Settings.h"
#include "engine/platform/desktop/DesktopOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITypes.h"

namespace rl {

namespace {

constexpr const char* kNoFill = "No fill.";
constexpr const char* kDropped = "Internal error: the test network dropped the request.";
// Unscaled time is a sum of frame lengths; a deadline met to rounding counts as met.
constexpr double kTimeSlack = 1e-6;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDim{0, 0, 0, 0.78f};
constexpr Color kCard{0.13f, 0.16f, 0.22f, 1};
constexpr Color kCreative{0.98f, 0.78f, 0.24f, 1};
constexpr Color kStrip{0.98f, 0.78f, 0.24f, 1};
constexpr Color kStripText{0.1f, 0.1f, 0.12f, 1};
constexpr Color kCloseButton{0.92f, 0.93f, 0.95f, 1};
constexpr float kStripHeight = 168;  // the standard 320 x 50 banner on a 1080-wide screen

// Whole seconds left of a countdown, as the player reads it: 3, 2, 1.
int secondsLeft(float delay, double elapsed) {
    return static_cast<int>(std::ceil(static_cast<double>(delay) - elapsed - kTimeSlack));
}

template <typename T>
bool parseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// ---- settings -------------------------------------------------------------------------------

DesktopAdDef adDefFromSettings(const Settings& settings) {
    DesktopAdDef def;
    auto refuse = [](const char* key, const std::string& value, const char* wanted) {
        log::error(std::string("settings: ") + key + " wants " + wanted + ", got \"" + value +
                   "\"; the default is used");
    };
    if (settings.has("ad_latency_ms")) {
        std::string text = settings.get("ad_latency_ms");
        int ms = 0;
        if (parseNumber(text, ms) && ms >= 0)
            def.latency = static_cast<float>(ms) / 1000.0f;
        else
            refuse("ad_latency_ms", text, "a whole number of milliseconds, 0 or more");
    }
    if (settings.has("ad_fill")) {
        std::string text = settings.get("ad_fill");
        if (text == "on" || text == "off")
            def.fill = text == "on";
        else
            refuse("ad_fill", text, "\"on\" or \"off\"");
    }
    if (settings.has("ad_failure_rate")) {
        std::string text = settings.get("ad_failure_rate");
        float rate = 0;
        if (parseNumber(text, rate) && rate >= 0 && rate <= 1)
            def.failureRate = rate;
        else
            refuse("ad_failure_rate", text, "a number from 0 to 1");
    }
    return def;
}

// ---- the overlay's behaviour -------------------------------------------------------------------

void AdOverlay::Update() {
    if (network_) network_->tick();
}

void AdOverlay::Close() {
    if (network_) network_->closeOpenAd();
}

void AdOverlay::Click() {
    if (network_) network_->clickOpenAd();
}

void registerAdOverlayType(TypeRegistry& registry) {
    registerUITypes(registry);
    registry.add<AdOverlay, Behaviour>("AdOverlay")
        .operation("Close", &AdOverlay::Close)
        .operation("Click", &AdOverlay::Click);
}

// ---- the network ----------------------------------------------------------------------------

DesktopAdNetwork::DesktopAdNetwork(Engine& engine, const DesktopAdDef& def)
    : engine_(engine), def_(def), poster_(engine.mainThread()) {
    const DesktopAdDef defaults;
    auto keep = [](float& value, float fallback, bool ok, const char* what) {
        if (ok) return;
        log::error(std::string("Ad network: refused ") + what + "; the default is used");
        value = fallback;
    };
    keep(def_.latency, defaults.latency, std::isfinite(def_.latency) && def_.latency >= 0,
         "a latency that is not a finite number of seconds, 0 or more");
    keep(def_.failureRate, defaults.failureRate,
         std::isfinite(def_.failureRate) && def_.failureRate >= 0 && def_.failureRate <= 1,
         "a failure rate outside 0..1");
    keep(def_.interstitialCloseDelay, defaults.interstitialCloseDelay,
         std::isfinite(def_.interstitialCloseDelay) && def_.interstitialCloseDelay >= 0,
         "an interstitial close delay that is not a finite number of seconds, 0 or more");
    keep(def_.rewardDelay, defaults.rewardDelay,
         std::isfinite(def_.rewardDelay) && def_.rewardDelay >= 0,
         "a reward delay that is not a finite number of seconds, 0 or more");
    if (!std::isfinite(def_.reward.amount)) {
        log::error("Ad network: refused a reward amount that is not finite; the default is used");
        def_.reward = defaults.reward;
    }
    registerAdOverlayType(registry());
}

DesktopAdNetwork::~DesktopAdNetwork() {
    // The engine may already be gone (it then took the overlay with it).
    if (AdOverlay* behaviour = behaviour_.get()) behaviour->network_ = nullptr;
    if (GameObject* root = root_.get()) engine_.destroy(root);
}

double DesktopAdNetwork::now() const {
    return engine_.time().unscaledTime();
}

DesktopAdNetwork::Ad* DesktopAdNetwork::find(AdId id) {
    auto it = ads_.find(id.value);
    return it == ads_.end() ? nullptr : &it->second;
}

const DesktopAdNetwork::Ad* DesktopAdNetwork::find(AdId id) const {
    auto it = ads_.find(id.value);
    return it == ads_.end() ? nullptr : &it->second;
}

template <typename Pick>
void DesktopAdNetwork::postEvent(AdId id, Pick pick) {
    poster_.post([this, id, pick] {
        if (Ad* ad = find(id)) pick(*ad);
    });
}

void DesktopAdNetwork::initialize(std::function<void()> onComplete) {
    poster_.post([onComplete = std::move(onComplete)] { callHandler(onComplete); });
}

AdId DesktopAdNetwork::request(Kind kind, const std::string& adUnit) {
    root();  // its behaviour runs the clock that answers the load
    AdId id{nextId_++};
    Ad& ad = ads_[id.value];
    ad.kind = kind;
    ad.unit = adUnit;
    ad.due = now() + def_.latency;
    // The seeded random numbers are drawn only when failures are asked for, so a run
    // without them leaves the game's sequence alone.
    if (!def_.fill)
        ad.failure = kNoFill;
    else if (def_.failureRate > 0 && engine_.random().value() < def_.failureRate)
        ad.failure = kDropped;
    return id;
}

void DesktopAdNetwork::answerLoad(AdId id) {
    Ad* ad = find(id);
    if (!ad || ad->stage != Stage::Loading) return;
    if (ad->kind == Kind::Banner) {
        if (ad->failure) {
            ad->stage = Stage::Failed;
            const std::string error = *ad->failure;  // the handler may destroy the view
            callHandler(ad->bannerEvents.onFailedToLoad, error);
            return;
        }
        ad->stage = Stage::Loaded;
        if (ad->visible) buildStrip(*ad);
        // On the next drain, so that a banner destroyed by its load handler records none.
        postEvent(id, [](Ad& banner) {
            if (banner.stage == Stage::Loaded && banner.visible)
                callHandler(banner.bannerEvents.onImpression);
        });
        callHandler(ad->bannerEvents.onLoaded);
        return;
    }
    AdLoadCallback done = std::move(ad->onLoad);
    AdLoadResult result;
    if (ad->failure) {
        result.error = *ad->failure;
        ads_.erase(id.value);  // a failed load leaves no ad behind
    } else {
        ad->stage = Stage::Loaded;
        result.ad = id;
        result.response = "Ridgeline test ad network, unit " + ad->unit;
    }
    callHandler(done, result);
}

AdId DesktopAdNetwork::loadBanner(const std::string& adUnit, BannerEvents events) {
    AdId id = request(Kind::Banner, adUnit);
    find(id)->bannerEvents = std::move(events);
    return id;
}

void DesktopAdNetwork::showBanner(AdId banner) {
    Ad* ad = find(banner);
    if (!ad || ad->kind != Kind::Banner) return;
    ad->visible = true;
    if (ad->stage == Stage::Loaded) buildStrip(*ad);
}

void DesktopAdNetwork::hideBanner(AdId banner) {
    Ad* ad = find(banner);
    if (!ad || ad->kind != Kind::Banner) return;
    ad->visible = false;
    removeView(*ad);
}

void DesktopAdNetwork::loadInterstitial(const std::string& adUnit, const AdRequest& /*request*/,
                                        AdLoadCallback done) {
    AdId id = request(Kind::Interstitial, adUnit);
    find(id)->onLoad = std::move(done);
}

void DesktopAdNetwork::loadRewarded(const std::string& adUnit, const AdRequest& /*request*/,
                                    AdLoadCallback done) {
    AdId id = request(Kind::Rewarded, adUnit);
    find(id)->onLoad = std::move(done);
}

void DesktopAdNetwork::setEvents(AdId ad, FullScreenAdEvents events) {
    if (Ad* found = find(ad); found && found->kind != Kind::Banner)
        found->events = std::move(events);
}

bool DesktopAdNetwork::canShow(AdId ad) const {
    const Ad* found = find(ad);
    return found && found->kind != Kind::Banner && found->stage == Stage::Loaded;
}

AdId DesktopAdNetwork::openAd() const {
    for (const auto& [id, ad] : ads_)
        if (ad.stage == Stage::Open) return AdId{id};
    return {};
}

void DesktopAdNetwork::show(AdId ad, AdRewardCallback onReward) {
    Ad* found = find(ad);
    if (!found || found->kind == Kind::Banner) return;
    std::string error;
    if (found->stage != Stage::Loaded)
        error = "The ad is not ready to be shown.";
    else if (openAd())
        error = "Another full-screen ad is already showing.";
    if (!error.empty()) {
        postEvent(ad, [error](Ad& a) { callHandler(a.events.onFailedToOpen, error); });
        return;
    }
    found->stage = Stage::Open;
    found->openedAt = now();
    if (found->kind == Kind::Rewarded) found->onReward = std::move(onReward);
    buildFullScreen(*found);
    postEvent(ad, [](Ad& a) { callHandler(a.events.onOpened); });
    postEvent(ad, [](Ad& a) { callHandler(a.events.onImpression); });
    runCountdown(ad, *found);  // its first reading; a zero countdown pays after the opening
}

void DesktopAdNetwork::destroy(AdId ad) {
    if (Ad* found = find(ad)) removeView(*found);
    ads_.erase(ad.value);
}

bool DesktopAdNetwork::exists(AdId ad) const {
    return find(ad) != nullptr;
}

// ---- the clock ----------------------------------------------------------------------------------

void DesktopAdNetwork::tick() {
    const double t = now();
    for (auto& [key, ad] : ads_) {
        AdId id{key};
        if (ad.stage == Stage::Loading && !ad.answerPosted && t + kTimeSlack >= ad.due) {
            ad.answerPosted = true;
            poster_.post([this, id] { answerLoad(id); });
        }
        if (ad.stage == Stage::Open) runCountdown(id, ad);
    }
}

void DesktopAdNetwork::runCountdown(AdId id, Ad& ad) {
    const double elapsed = now() - ad.openedAt;
    std::string text;
    if (ad.kind == Kind::Rewarded) {
        if (!ad.paid && elapsed + kTimeSlack >= def_.rewardDelay) {
            ad.paid = true;
            ad.closable = true;
            postEvent(id, [reward = def_.reward](Ad& a) { callHandler(a.onReward, reward); });
        }
        text = ad.paid ? "Reward earned"
                       : "Reward in " + std::to_string(secondsLeft(def_.rewardDelay, elapsed));
    } else {
        if (elapsed + kTimeSlack >= def_.interstitialCloseDelay) ad.closable = true;
        text = ad.closable ? "You may close the ad"
                           : "Close in " +
                                 std::to_string(secondsLeft(def_.interstitialCloseDelay, elapsed));
    }
    if (Text* countdown = ad.countdown.get()) countdown->text = text;
    if (Button* close = ad.close.get()) close->interactable = ad.closable;
}

bool DesktopAdNetwork::closeOpenAd() {
    AdId id = openAd();
    Ad* open = find(id);
    if (!open || !open->closable) return false;
    open->stage = Stage::Spent;  // a full-screen ad shows once
    removeView(*open);
    postEvent(id, [](Ad& a) { callHandler(a.events.onClosed); });
    return true;
}

bool DesktopAdNetwork::clickOpenAd() {
    AdId id = openAd();
    if (!id) return false;
    postEvent(id, [](Ad& a) { callHandler(a.events.onClicked); });
    return true;
}

// ---- the overlay objects ----------------------------------------------------------------------

GameObject& DesktopAdNetwork::root() {
    if (GameObject* existing = root_.get(); existing && !existing->destroyRequested())
        return *existing;
    GameObject* made = overlay::makeCanvas(engine_, "Ad Overlay", def_.sortingOrder);
    auto* behaviour = made->addComponent<AdOverlay>();
    behaviour->network_ = this;
    // Banners first, so that a full-screen ad always draws over them.
    overlay::makeRect(*made, "Banners", overlay::stretch());
    overlay::makeRect(*made, "FullScreen", overlay::stretch());
    root_.reset(made);
    behaviour_.reset(behaviour);
    return *made;
}

GameObject& DesktopAdNetwork::layer(const char* name) {
    GameObject& top = root();
    for (Transform* child : top.transform().children())
        if (child->gameObject().name() == name) return child->gameObject();
    return *overlay::makeRect(top, name, overlay::stretch());
}

void DesktopAdNetwork::buildStrip(Ad& banner) {
    if (GameObject* view = banner.view.get(); view && !view->destroyRequested()) return;
    const overlay::Place top{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kStripHeight}};
    GameObject* strip = overlay::makePanel(layer("Banners"), "Banner", top, kStrip);
    overlay::makeLabel(*strip, "Label", overlay::stretch(), "Ad · Ridgeline test banner", 48,
                       kStripText);
    banner.view.reset(strip);
}

void DesktopAdNetwork::buildFullScreen(Ad& ad) {
    using overlay::Place;
    const bool rewarded = ad.kind == Kind::Rewarded;
    // The dim backdrop fills the screen and takes every press meant for the game.
    GameObject* backdrop = overlay::makePanel(
        layer("FullScreen"), rewarded ? "Rewarded" : "Interstitial", overlay::stretch(), kDim);
    GameObject* card = overlay::makePanel(*backdrop, "Card", overlay::centered({920, 1320}), kCard);
    overlay::makeLabel(*card, "Title", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -70}, {-80, 110}},
                       rewarded ? "Rewarded test ad" : "Test interstitial ad", 64, kWhite);
    overlay::makeButton(*card, "Creative", overlay::centered({760, 640}, {0, 90}),
                        "Ad · Ridgeline\ntest network", kCreative,
                        Call{behaviour_.get(), "Click", {}});
    ad.countdown.reset(overlay::makeLabel(
        *card, "Countdown", Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 250}, {-80, 90}}, "", 56, kWhite));
    Button* close = overlay::makeButton(*card, "Close",
                                        Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 70}, {380, 140}},
                                        "Close", kCloseButton, Call{behaviour_.get(), "Close", {}});
    close->interactable = false;
    ad.close.reset(close);
    ad.view.reset(backdrop);
}

void DesktopAdNetwork::removeView(Ad& ad) {
    if (GameObject* view = ad.view.get()) engine_.destroy(view);
    ad.view.reset();
    ad.countdown.reset();
    ad.close.reset();
}

}  // namespace rl
