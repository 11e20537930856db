/*
 * Turns input and platform services into log lines and a few public fields that a script can read
 * back. DemoInput samples the input in each Update, while its counters move only when a button or
 * script calls the matching operation. DemoServices looks its service up anew in each operation,
 * starts the request and leaves the outcome to a callback. Results that must last, such as ad ids,
 * the document text and the reward count, are stored on the behaviour, so the Show operations
 * depend on an earlier Load having answered. OnDestroy gives the ads back.
 */
#include "app/demo/DemoConsole.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Settings.h"
#include "engine/platform/CloudValue.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Input.h"

namespace rl::demo {

namespace {

// Rounds to the nearest whole pixel, halves away from zero: (12.5, 7.2) gives "13,7".
std::string pixels(Vec2 p) {
    return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
}

// Gives an empty text when the engine has no Settings service.
std::string setting(const Engine& engine, const char* key) {
    const Settings* settings = engine.service<Settings>();
    return settings ? settings->get(key) : std::string();
}

// The platform's service `member`; logs "demo: <what> is not available" when missing.
template <class T>
T* need(const Engine& engine, std::unique_ptr<T> Platform::*member, const char* what) {
    Platform* platform = engine.service<Platform>();
    // The pointer to member picks which service to fetch. A missing Platform and an empty slot
    // both end as nullptr with the same log line. The Platform keeps ownership, so callers must
    // not delete the result.
    T* service = platform ? (platform->*member).get() : nullptr;
    if (!service) log::error(std::string("demo: ") + what + " is not available");
    return service;
}

}  // namespace

// ---- DemoInput ---------------------------------------------------------------------------

void DemoInput::Update() {
    const Input& in = input();
    for (Key key : {Key::Left, Key::Right, Key::Escape}) {
        std::string name(keyName(key));
        // Down and up are tested separately, without an else, so a frame that reports both logs
        // both, down first.
        if (in.getKeyDown(key)) log::info("demo: key " + name + " down");
        if (in.getKeyUp(key)) log::info("demo: key " + name + " up");
    }
    if (in.pointerPressed()) log::info("demo: pointer down at " + pixels(in.pointerPosition()));
    if (in.pointerReleased()) log::info("demo: pointer up at " + pixels(in.pointerPosition()));
    // Overwritten on each Update, so a value a script writes here lasts only until the next one.
    leftHeld = in.getKey(Key::Left);
    rightHeld = in.getKey(Key::Right);
    pointerHeld = in.pointerHeld();
    pointer = in.pointerPosition();
}

// Reached by name through the registry. The count goes up before the log line, and nothing in this
// class sets it back.
void DemoInput::Click() {
    ++clicks;
    log::info("demo: click");
}
void DemoInput::Down() {
    ++downs;
    log::info("demo: button down");
}
void DemoInput::Up() {
    ++ups;
    log::info("demo: button up");
}

// ---- DemoServices ------------------------------------------------------------------------

void DemoServices::Subscribe() {
    auto* cloud = need(engine(), &Platform::cloud, "the cloud");
    if (!cloud) return;
    // The handlers capture nothing of this behaviour, so they can still run once it is gone.
    cloud->subscribeTokenReceived(
        [](const std::string& token) { log::info("demo: push token " + token); });
    cloud->subscribeMessageReceived(
        [](const PushMessage& m) { log::info("demo: push message from " + m.from); });
}

void DemoServices::CheckCloud() {
    auto* cloud = need(engine(), &Platform::cloud, "the cloud");
    if (!cloud) return;
    cloud->checkDependencies([](const CloudCheck& check) {
        // The name of what is missing is read only when the check says the cloud is not available.
        if (check.available())
            log::info("demo: cloud available");
        else
            log::error("demo: cloud missing: " + *check.missing);
    });
}

void DemoServices::ReadSwitches() {
    auto* cloud = need(engine(), &Platform::cloud, "the cloud");
    if (!cloud) return;
    // The answer may come after this behaviour is destroyed, so the callback holds a Ref instead
    // of a bare this and tests it before writing.
    Ref<DemoServices> self(this);
    cloud->getDocument("Games", "vantorel", [self](const CloudDocument& doc) {
        // After an error or a missing document, lastDocument keeps the text of the last successful
        // read.
        if (doc.error) return log::error("demo: document error: " + *doc.error);
        if (!doc.exists) return log::info("demo: no document");
        // Fields are joined by single spaces: a and b with the value texts 1 and 2 give "a=1 b=2".
        // The space goes in front of later fields only, and a document without fields gives an
        // empty text.
        std::string text;
        for (const auto& [name, value] : doc.fields.items())
            text += (text.empty() ? "" : " ") + name + "=" + cloudValueText(value);
        log::info("demo: document " + text);
        if (self) self->lastDocument = text;
    });
}

void DemoServices::Probe() {
    auto* web = need(engine(), &Platform::web, "the web client");
    auto* reach = need(engine(), &Platform::reachability, "reachability");
    // Both services are looked up before this test, so each missing one gets its own log line.
    if (!web || !reach) return;
    bool reachable = reach->current() != NetworkReachability::NotReachable;
    log::info(std::string("demo: network ") + (reachable ? "reachable" : "not reachable"));
    // The request goes out even when the network was just logged as not reachable; the two results
    // are independent.
    web->get(setting(engine(), "probe_url"), [](const WebResponse& r) {
        if (r.error)
            log::error("demo: probe failed: " + *r.error);
        else
            log::info("demo: probe ok");
    });
}

void DemoServices::ShowBanner() {
    auto* ads = need(engine(), &Platform::ads, "the ad network");
    if (!ads) return;
    // A banner the network still knows is shown again instead of loading another.
    if (ads->exists(banner_)) return ads->showBanner(banner_);
    BannerEvents events;
    events.onLoaded = [] { log::info("demo: banner loaded"); };
    events.onFailedToLoad = [](const std::string& e) { log::error("demo: banner failed: " + e); };
    // The banner's id comes back from the call itself, whereas the full-screen ads deliver theirs
    // in the load callback.
    banner_ = ads->loadBanner(setting(engine(), "ad_banner_id"), std::move(events));
}

void DemoServices::HideBanner() {
    // The id is kept, so a later ShowBanner can bring the same banner back.
    if (auto* ads = need(engine(), &Platform::ads, "the ad network")) ads->hideBanner(banner_);
}

void DemoServices::LoadInterstitial() {
    auto* ads = need(engine(), &Platform::ads, "the ad network");
    if (!ads) return;
    Ref<DemoServices> self(this);
    ads->loadInterstitial(setting(engine(), "ad_interstitial_id"), {},
                          [self](const AdLoadResult& r) {
                              // A failed load leaves the id of an earlier interstitial in place.
                              if (r.error)
                                  return log::error("demo: interstitial failed: " + *r.error);
                              log::info("demo: interstitial loaded");
                              if (self) self->interstitial_ = r.ad;
                          });
}

void DemoServices::ShowInterstitial() {
    auto* ads = need(engine(), &Platform::ads, "the ad network");
    if (!ads) return;
    // Covers a call made before the load has answered, which is logged as information and not as
    // an error.
    if (!ads->canShow(interstitial_)) return log::info("demo: no interstitial ready");
    FullScreenAdEvents events;
    events.onClosed = [] { log::info("demo: interstitial closed"); };
    // Set before show(), so the close is logged however soon it comes.
    ads->setEvents(interstitial_, std::move(events));
    ads->show(interstitial_, {});
}

void DemoServices::LoadRewarded() {
    auto* ads = need(engine(), &Platform::ads, "the ad network");
    if (!ads) return;
    Ref<DemoServices> self(this);
    ads->loadRewarded(setting(engine(), "ad_rewarded_id"), {}, [self](const AdLoadResult& r) {
        if (r.error) return log::error("demo: rewarded failed: " + *r.error);
        log::info("demo: rewarded loaded");
        if (self) self->rewarded_ = r.ad;
    });
}

void DemoServices::ShowRewarded() {
    auto* ads = need(engine(), &Platform::ads, "the ad network");
    if (!ads) return;
    if (!ads->canShow(rewarded_)) return log::info("demo: no rewarded ad ready");
    FullScreenAdEvents events;
    events.onClosed = [] { log::info("demo: rewarded closed"); };
    ads->setEvents(rewarded_, std::move(events));
    Ref<DemoServices> self(this);
    ads->show(rewarded_, [self](const AdReward& reward) {
        log::info("demo: reward " + reward.type + " " +
                  std::to_string(static_cast<long long>(reward.amount)));
        // Counts rewards and not their amounts: one reward of 10 adds 1. The log line above is
        // written even if the behaviour is gone.
        if (self) ++self->rewards;
    });
}

void DemoServices::AskConsent() {
    auto* consent = need(engine(), &Platform::consent, "the consent service");
    if (!consent) return;
    // The steps are nested because each needs the answer of the one before. The callbacks capture
    // only the service, which the Platform owns, and touch no member, so no Ref is needed.
    consent->requestInfoUpdate({}, [consent](const std::optional<std::string>& error) {
        if (error) return log::error("demo: consent update failed: " + *error);
        log::info("demo: consent " + std::string(consentStatusName(consent->status())));
        // The form is loaded only when consent is required and a form exists; otherwise the logged
        // status is the end of it.
        if (consent->status() != ConsentStatus::Required || !consent->isFormAvailable()) return;
        consent->loadForm([consent](const ConsentFormResult& loaded) {
            if (loaded.error) return log::error("demo: consent form failed: " + *loaded.error);
            consent->showForm(loaded.form, [consent](const std::optional<std::string>& e) {
                if (e) return log::error("demo: consent form failed: " + *e);
                // The status is asked for again, since the answer to the form may have changed it.
                log::info("demo: consent form answered: " +
                          std::string(consentStatusName(consent->status())));
            });
        });
    });
}

void DemoServices::Buzz(int kind) {
    auto* haptics = need(engine(), &Platform::haptics, "haptics");
    if (!haptics) return;
    // Must come before the cast, which checks nothing: Buzz(3) is logged and plays nothing.
    if (kind < 0 || kind > 2) return log::error("demo: no haptic kind " + std::to_string(kind));
    haptics->play(static_cast<HapticKind>(kind));
}

void DemoServices::OpenPrivacy() {
    if (auto* urls = need(engine(), &Platform::urls, "the URL opener"))
        urls->open(setting(engine(), "privacy_url"));
}

void DemoServices::Quit() {
    // Logged before the lookup, so the line appears even without an app control.
    log::info("demo: quit");
    if (auto* app = need(engine(), &Platform::app, "the app control")) app->requestQuit();
}

void DemoServices::OnDestroy() {
    // Looked up directly and not through need(), so a teardown without an ad network logs no
    // error.
    Platform* platform = engine().service<Platform>();
    if (AdNetwork* ads = platform ? platform->ads.get() : nullptr) {
        // The exists() test skips ids that were never loaded or are already gone.
        for (AdId id : {banner_, interstitial_, rewarded_})
            if (ads->exists(id)) ads->destroy(id);
    }
}

// The strings are the names scripts and buttons use; renaming a method here does not rename them.
void registerDemoConsoleTypes(TypeRegistry& r) {
    r.add<DemoInput, Behaviour>("DemoInput")
        .field("clicks", &DemoInput::clicks)
        .field("downs", &DemoInput::downs)
        .field("ups", &DemoInput::ups)
        .field("leftHeld", &DemoInput::leftHeld)
        .field("rightHeld", &DemoInput::rightHeld)
        .field("pointerHeld", &DemoInput::pointerHeld)
        .field("pointer", &DemoInput::pointer)
        .operation("Click", &DemoInput::Click)
        .operation("Down", &DemoInput::Down)
        .operation("Up", &DemoInput::Up);
    // The ad ids are left out, so they cannot be reached by name.
    r.add<DemoServices, Behaviour>("DemoServices")
        .field("lastDocument", &DemoServices::lastDocument)
        .field("rewards", &DemoServices::rewards)
        .operation("Subscribe", &DemoServices::Subscribe)
        .operation("CheckCloud", &DemoServices::CheckCloud)
        .operation("ReadSwitches", &DemoServices::ReadSwitches)
        .operation("Probe", &DemoServices::Probe)
        .operation("ShowBanner", &DemoServices::ShowBanner)
        .operation("HideBanner", &DemoServices::HideBanner)
        .operation("LoadInterstitial", &DemoServices::LoadInterstitial)
        .operation("ShowInterstitial", &DemoServices::ShowInterstitial)
        .operation("LoadRewarded", &DemoServices::LoadRewarded)
        .operation("ShowRewarded", &DemoServices::ShowRewarded)
        .operation("AskConsent", &DemoServices::AskConsent)
        .operation("Buzz", &DemoServices::Buzz)
        .operation("OpenPrivacy", &DemoServices::OpenPrivacy)
        .operation("Quit", &DemoServices::Quit);
}

}  // namespace rl::demo
