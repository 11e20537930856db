/*
 * Plays test ads on the desktop as objects in the engine's own UI. A load only notes when it is
 * due; the AdOverlay component on the overlay's root calls tick() from its Update, and tick()
 * posts the due answers and moves the open ad's countdown on. Button presses travel the other way,
 * through AdOverlay's Close and Click to the base class. The engine owns the overlay objects, so
 * they are held by handles that are checked before use.
 */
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
// 50 x 1080 / 320 is 168.75, cut to a whole number.
constexpr float kStripHeight = 168;  // the standard 320 x 50 banner on a 1080-wide screen

// Whole seconds left of a countdown, as the player reads it: 3, 2, 1.
int secondsLeft(float delay, double elapsed) {
    // With a delay of 3, 0.5 s elapsed reads 3 and 1 s reads 2. The slack keeps 0.9999999 s, which
    // is 1 s but for rounding, from still reading 3.
    return static_cast<int>(std::ceil(static_cast<double>(delay) - elapsed - kTimeSlack));
}

// The whole text must be the number: "250ms" stops at the "m" and is refused, as is an empty text.
// After a refusal out may already hold the leading digits, so callers use it only on true.
template <typename T>
bool parseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// ---- settings -------------------------------------------------------------------------------

DesktopAdDef adDefFromSettings(const Settings& settings) {
    // Each setting stands alone: a refused one is logged and leaves its default, and the others
    // still apply.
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
        // from_chars also reads "nan" and "inf"; NaN fails both comparisons and infinity the
        // second, so neither gets through.
        if (parseNumber(text, rate) && rate >= 0 && rate <= 1)
            def.failureRate = rate;
        else
            refuse("ad_failure_rate", text, "a number from 0 to 1");
    }
    return def;
}

// ---- the overlay's behaviour -------------------------------------------------------------------

void AdOverlay::Update() {
    // network_ is null once the network has been destroyed; the overlay then does nothing.
    if (network_) network_->tick();
}

void AdOverlay::Close() {
    if (network_) network_->closeOpenAd();
}

void AdOverlay::Click() {
    if (network_) network_->clickOpenAd();
}

// The full-screen ad's buttons refer to these operations by the names "Close" and "Click", so a
// renamed operation must be renamed in buildFullScreen too.
void registerAdOverlayType(TypeRegistry& registry) {
    registerUITypes(registry);
    registry.add<AdOverlay, Behaviour>("AdOverlay")
        .operation("Close", &AdOverlay::Close)
        .operation("Click", &AdOverlay::Click);
}

// ---- the network ----------------------------------------------------------------------------

DesktopAdNetwork::DesktopAdNetwork(Engine& engine, const DesktopAdDef& def)
    : AdNetworkBase(engine.mainThread()), engine_(engine), def_(def) {
    // The definition may come from code rather than from the settings, so its numbers are checked
    // here as well. A refused value is replaced on its own.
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
    // The reward is replaced whole, so a default amount is not paired with the refused reward's
    // name.
    if (!std::isfinite(def_.reward.amount)) {
        log::error("Ad network: refused a reward amount that is not finite; the default is used");
        def_.reward = defaults.reward;
    }
    registerAdOverlayType(registry());
}

// The behaviour is cut loose before its root is destroyed, so an update or press that still
// reaches it does not call into a dead network.
DesktopAdNetwork::~DesktopAdNetwork() {
    // The engine may already be gone (it then took the overlay with it).
    if (AdOverlay* behaviour = behaviour_.get()) behaviour->network_ = nullptr;
    if (GameObject* root = root_.get()) engine_.destroy(root);
}

double DesktopAdNetwork::now() const {
    // Unscaled time keeps loads and countdowns running when the game slows or stops its own clock.
    return engine_.time().unscaledTime();
}

std::unique_ptr<AdNetworkBase::Ad> DesktopAdNetwork::makeAd() {
    return std::make_unique<DesktopAd>();
}

void DesktopAdNetwork::loadAsked(AdId /*id*/, Ad& ad) {
    root();  // its behaviour runs the clock that answers the load
    // Asked at 10 s with a latency of 0.5, the load is answered by the first tick at 10.5 s or
    // later.
    of(ad).due = now() + def_.latency;
}

std::optional<std::string> DesktopAdNetwork::decideFailure() {
    // The seeded random numbers are drawn only when failures are asked for, so a run
    // without them leaves the game's sequence alone.
    if (!def_.fill) return kNoFill;
    // At a rate of 0.25 a draw of 0.2 drops the request and 0.3 lets it through.
    if (def_.failureRate > 0 && engine_.random().value() < def_.failureRate) return kDropped;
    return std::nullopt;
}

std::string DesktopAdNetwork::response(const Ad& ad) const {
    return "Ridgeline test ad network, unit " + ad.unit;
}

void DesktopAdNetwork::bannerLoaded(AdId id, Ad& banner) {
    if (banner.visible) buildStrip(of(banner));
    // On the next drain, so that a banner destroyed by its load handler records none.
    postBannerImpression(id);
}

void DesktopAdNetwork::opened(AdId id, Ad& ad) {
    DesktopAd& open = of(ad);
    // The start time and the view must both be in place before runCountdown, which measures from
    // the one and writes into the other.
    open.openedAt = now();
    buildFullScreen(open);
    runCountdown(id, open);  // its first reading; a zero countdown pays after the opening
}

// ---- the clock ----------------------------------------------------------------------------------

void DesktopAdNetwork::tick() {
    const double t = now();
    for (auto& [key, record] : ads()) {
        AdId id{key};
        DesktopAd& ad = of(*record);
        // The stage is still Loading until the posted answer runs, so answerPosted keeps the next
        // ticks from posting a second one.
        if (ad.stage == Stage::Loading && !ad.answerPosted && t + kTimeSlack >= ad.due) {
            ad.answerPosted = true;
            // Posted rather than called, so the answer runs after this walk over ads() has ended.
            // It carries the id because the ad may be gone by then.
            post([this, id] { answerLoad(id); });
        }
        if (ad.stage == Stage::Open) runCountdown(id, ad);
    }
}

void DesktopAdNetwork::runCountdown(AdId id, DesktopAd& ad) {
    // Measured from the opening each time, not summed per tick, so a long frame loses nothing.
    const double elapsed = now() - ad.openedAt;
    std::string text;
    if (ad.kind == AdKind::Rewarded) {
        // The ad is made closable in the same step that pays it, and once paid is set later ticks
        // skip the step. With a delay of 5, 2.2 s elapsed reads "Reward in 3".
        if (!ad.paid && elapsed + kTimeSlack >= def_.rewardDelay) {
            ad.closable = true;
            payReward(id, ad, def_.reward);
        }
        text = ad.paid ? "Reward earned"
                       : "Reward in " + std::to_string(secondsLeft(def_.rewardDelay, elapsed));
    } else {
        // Closable is only ever switched on here; a delay of 0 does so at the first reading, made
        // by opened().
        if (elapsed + kTimeSlack >= def_.interstitialCloseDelay) ad.closable = true;
        text = ad.closable ? "You may close the ad"
                           : "Close in " +
                                 std::to_string(secondsLeft(def_.interstitialCloseDelay, elapsed));
    }
    if (Text* countdown = ad.countdown.get()) countdown->text = text;
    if (Button* close = ad.close.get()) close->interactable = ad.closable;
}

// ---- the overlay objects ----------------------------------------------------------------------

GameObject& DesktopAdNetwork::root() {
    // An object already asked to go can still be reached through its handle. Building on it would
    // lose the new views with it, so a fresh overlay is made instead.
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

// Going through root() means a layer is returned even when the overlay has to be built anew; a
// layer that is missing under an existing root is made again.
GameObject& DesktopAdNetwork::layer(const char* name) {
    GameObject& top = root();
    for (Transform* child : top.transform().children())
        if (child->gameObject().name() == name) return child->gameObject();
    return *overlay::makeRect(top, name, overlay::stretch());
}

void DesktopAdNetwork::buildStrip(DesktopAd& banner) {
    // A banner that already has a live strip keeps it, so repeated calls do not stack strips.
    if (GameObject* view = banner.view.get(); view && !view->destroyRequested()) return;
    const overlay::Place top{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kStripHeight}};
    GameObject* strip = overlay::makePanel(layer("Banners"), "Banner", top, kStrip);
    overlay::makeLabel(*strip, "Label", overlay::stretch(), "Ad · Ridgeline test banner", 48,
                       kStripText);
    banner.view.reset(strip);
}

void DesktopAdNetwork::buildFullScreen(DesktopAd& ad) {
    using overlay::Place;
    const bool rewarded = ad.kind == AdKind::Rewarded;
    // The dim backdrop fills the screen and takes every press meant for the game.
    GameObject* backdrop = overlay::makePanel(
        layer("FullScreen"), rewarded ? "Rewarded" : "Interstitial", overlay::stretch(), kDim);
    GameObject* card = overlay::makePanel(*backdrop, "Card", overlay::centered({920, 1320}), kCard);
    overlay::makeLabel(*card, "Title", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -70}, {-80, 110}},
                       rewarded ? "Rewarded test ad" : "Test interstitial ad", 64, kWhite);
    // behaviour_ is read only after layer() has run root(), which sets it for a newly made
    // overlay. Read earlier, it could still point to an old overlay or to nothing.
    overlay::makeButton(*card, "Creative", overlay::centered({760, 640}, {0, 90}),
                        "Ad · Ridgeline\ntest network", kCreative,
                        Call{behaviour_.get(), "Click", {}});
    ad.countdown.reset(overlay::makeLabel(
        *card, "Countdown", Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 250}, {-80, 90}}, "", 56, kWhite));
    Button* close = overlay::makeButton(*card, "Close",
                                        Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 70}, {380, 140}},
                                        "Close", kCloseButton, Call{behaviour_.get(), "Close", {}});
    // Starts out dead; runCountdown switches it on once the ad is closable.
    close->interactable = false;
    ad.close.reset(close);
    // The backdrop is the parent of the card and all on it, so this one handle is enough for
    // dropView to remove the whole ad.
    ad.view.reset(backdrop);
}

void DesktopAdNetwork::dropView(Ad& record) {
    DesktopAd& ad = of(record);
    if (GameObject* view = ad.view.get()) engine_.destroy(view);
    // All three handles are cleared at once, so nothing writes to objects on their way out and the
    // record can take a new view.
    ad.view.reset();
    ad.countdown.reset();
    ad.close.reset();
}

}  // namespace rl
