#include "engine/platform/HeadlessAdNetwork.h"

#include <cmath>

#include "engine/core/Log.h"

namespace rl {
namespace {
constexpr const char* kNoFill = "No fill.";
}

std::string_view bannerStateName(BannerState state) {
    switch (state) {
        case BannerState::None:
            return "none";
        case BannerState::Loading:
            return "loading";
        case BannerState::Shown:
            return "shown";
        case BannerState::Hidden:
            return "hidden";
    }
    return "";
}

std::string_view fullScreenStateName(FullScreenState state) {
    switch (state) {
        case FullScreenState::None:
            return "none";
        case FullScreenState::Loading:
            return "loading";
        case FullScreenState::Ready:
            return "ready";
        case FullScreenState::Open:
            return "open";
    }
    return "";
}

HeadlessAdNetwork::Ad* HeadlessAdNetwork::find(AdId id) {
    auto it = ads_.find(id.value);
    return it == ads_.end() ? nullptr : &it->second;
}

const HeadlessAdNetwork::Ad* HeadlessAdNetwork::find(AdId id) const {
    auto it = ads_.find(id.value);
    return it == ads_.end() ? nullptr : &it->second;
}

template <typename Pick>
void HeadlessAdNetwork::postEvent(AdId id, Pick pick) {
    poster_.post([this, id, pick] {
        if (Ad* ad = find(id)) pick(*ad);
    });
}

void HeadlessAdNetwork::initialize(std::function<void()> onComplete) {
    poster_.post([this, onComplete = std::move(onComplete)] {
        initialized_ = true;
        callHandler(onComplete);
    });
}

AdId HeadlessAdNetwork::loadBanner(const std::string& /*adUnit*/, BannerEvents events) {
    AdId id{nextId_++};
    ++loads_[AdKind::Banner];
    Ad& ad = ads_[id.value];
    ad.kind = AdKind::Banner;
    ad.willFill = fill_;
    ad.bannerEvents = std::move(events);
    postEvent(id, [](Ad& banner) {
        banner.stage = banner.willFill ? Stage::Loaded : Stage::Failed;
        if (banner.willFill) {
            callHandler(banner.bannerEvents.onLoaded);
        } else {
            callHandler(banner.bannerEvents.onFailedToLoad, std::string(kNoFill));
        }
    });
    // Posted separately so that a banner destroyed by its load handler records no impression.
    postEvent(id, [](Ad& banner) {
        if (banner.stage == Stage::Loaded && banner.visible) {
            callHandler(banner.bannerEvents.onImpression);
        }
    });
    return id;
}

void HeadlessAdNetwork::showBanner(AdId banner) {
    if (Ad* ad = find(banner); ad && ad->kind == AdKind::Banner) ad->visible = true;
}

void HeadlessAdNetwork::hideBanner(AdId banner) {
    if (Ad* ad = find(banner); ad && ad->kind == AdKind::Banner) ad->visible = false;
}

void HeadlessAdNetwork::loadInterstitial(const std::string& adUnit, const AdRequest& /*request*/,
                                         AdLoadCallback done) {
    loadFullScreen(AdKind::Interstitial, adUnit, std::move(done));
}

void HeadlessAdNetwork::loadRewarded(const std::string& adUnit, const AdRequest& /*request*/,
                                     AdLoadCallback done) {
    loadFullScreen(AdKind::Rewarded, adUnit, std::move(done));
}

void HeadlessAdNetwork::loadFullScreen(AdKind kind, const std::string& adUnit,
                                       AdLoadCallback done) {
    AdId id{nextId_++};
    ++loads_[kind];
    Ad& ad = ads_[id.value];
    ad.kind = kind;
    ad.willFill = fill_;
    poster_.post([this, id, adUnit, done = std::move(done)] {
        Ad* loading = find(id);
        if (!loading) return;
        AdLoadResult result;
        if (loading->willFill) {
            loading->stage = Stage::Loaded;
            result.ad = id;
            result.response = "headless ad network, unit " + adUnit;
        } else {
            ads_.erase(id.value);  // a failed load leaves no ad behind
            result.error = kNoFill;
        }
        callHandler(done, result);
    });
}

void HeadlessAdNetwork::setEvents(AdId ad, FullScreenAdEvents events) {
    if (Ad* found = find(ad); found && found->kind != AdKind::Banner) {
        found->events = std::move(events);
    }
}

bool HeadlessAdNetwork::canShow(AdId ad) const {
    const Ad* found = find(ad);
    return found && found->kind != AdKind::Banner && found->stage == Stage::Loaded;
}

AdId HeadlessAdNetwork::openAd() const {
    for (const auto& [id, ad] : ads_) {
        if (ad.stage == Stage::Open) return AdId{id};
    }
    return {};
}

void HeadlessAdNetwork::show(AdId ad, AdRewardCallback onReward) {
    Ad* found = find(ad);
    if (!found || found->kind == AdKind::Banner) return;
    std::string error;
    if (found->stage != Stage::Loaded) {
        error = "The ad is not ready to be shown.";
    } else if (openAd()) {
        error = "Another full-screen ad is already showing.";
    }
    if (!error.empty()) {
        postEvent(ad, [error](Ad& a) { callHandler(a.events.onFailedToOpen, error); });
        return;
    }
    found->stage = Stage::Open;
    if (found->kind == AdKind::Rewarded) found->onReward = std::move(onReward);
    postEvent(ad, [](Ad& a) { callHandler(a.events.onOpened); });
    postEvent(ad, [](Ad& a) { callHandler(a.events.onImpression); });
}

void HeadlessAdNetwork::destroy(AdId ad) {
    ads_.erase(ad.value);
}

bool HeadlessAdNetwork::exists(AdId ad) const {
    return find(ad) != nullptr;
}

void HeadlessAdNetwork::setReward(AdReward reward) {
    if (!std::isfinite(reward.amount)) {
        log::error("Ad network: reward amount must be a finite number");
        return;
    }
    reward_ = std::move(reward);
}

bool HeadlessAdNetwork::closeOpenAd() {
    AdId id = openAd();
    Ad* open = find(id);
    if (!open) return false;
    open->stage = Stage::Spent;  // a full-screen ad shows once
    postEvent(id, [](Ad& a) { callHandler(a.events.onClosed); });
    return true;
}

bool HeadlessAdNetwork::rewardOpenAd() {
    AdId id = openAd();
    Ad* open = find(id);
    if (!open || open->kind != AdKind::Rewarded || open->paid) return false;
    open->paid = true;
    postEvent(id, [reward = reward_](Ad& a) { callHandler(a.onReward, reward); });
    return true;
}

bool HeadlessAdNetwork::clickOpenAd() {
    AdId id = openAd();
    if (!id) return false;
    postEvent(id, [](Ad& a) { callHandler(a.events.onClicked); });
    return true;
}

FullScreenState HeadlessAdNetwork::fullScreenState(AdKind kind) const {
    FullScreenState best = FullScreenState::None;
    for (const auto& [id, ad] : ads_) {
        if (ad.kind != kind) continue;
        FullScreenState state = FullScreenState::None;
        if (ad.stage == Stage::Open) state = FullScreenState::Open;
        if (ad.stage == Stage::Loaded) state = FullScreenState::Ready;
        if (ad.stage == Stage::Loading) state = FullScreenState::Loading;
        if (static_cast<int>(state) > static_cast<int>(best)) best = state;
    }
    return best;
}

FullScreenState HeadlessAdNetwork::interstitial() const {
    return fullScreenState(AdKind::Interstitial);
}

FullScreenState HeadlessAdNetwork::rewarded() const {
    return fullScreenState(AdKind::Rewarded);
}

BannerState HeadlessAdNetwork::banner() const {
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it) {
        const Ad& ad = it->second;
        if (ad.kind != AdKind::Banner) continue;
        switch (ad.stage) {
            case Stage::Loading:
                return BannerState::Loading;
            case Stage::Loaded:
                return ad.visible ? BannerState::Shown : BannerState::Hidden;
            default:
                return BannerState::None;  // a failed view shows nothing
        }
    }
    return BannerState::None;
}

int HeadlessAdNetwork::loadCount(AdKind kind) const {
    auto it = loads_.find(kind);
    return it == loads_.end() ? 0 : it->second;
}

}  // namespace rl
