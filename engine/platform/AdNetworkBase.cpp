/*
 * Keeps every ad in a table by id and moves it through its stages. A load request adds an entry in
 * Loading, and the backend later calls `answerLoad`, which makes it Loaded, marks a failed banner
 * Failed, or erases a failed full-screen ad. `show` turns a Loaded ad Open and `closeOpenAd` turns
 * it Spent; the entry then stays until `destroy`. Load handlers run directly inside `answerLoad`,
 * while the other events are posted and look their ad up again on arrival.
 */
#include "engine/platform/AdNetworkBase.h"

namespace rl {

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

AdNetworkBase::Ad* AdNetworkBase::find(AdId id) {
    auto it = ads_.find(id.value);
    return it == ads_.end() ? nullptr : it->second.get();
}

const AdNetworkBase::Ad* AdNetworkBase::find(AdId id) const {
    auto it = ads_.find(id.value);
    return it == ads_.end() ? nullptr : it->second.get();
}

template <typename Pick>
void AdNetworkBase::postEvent(AdId id, Pick pick) {
    // The closure holds the id, not a pointer, because the ad may be erased before the queue
    // drains. Capturing `this` relies on `poster_`, which drops closures once the network is gone.
    poster_.post([this, id, pick] {
        if (Ad* ad = find(id)) pick(*ad);
    });
}

void AdNetworkBase::initialize(std::function<void()> onComplete) {
    poster_.post([this, onComplete = std::move(onComplete)] {
        // Set inside the posted task, so `initialized()` stays false until the queue drains and is
        // already true when the handler runs.
        initialized_ = true;
        callHandler(onComplete);
    });
}

// ---- loads ----------------------------------------------------------------------------------

AdId AdNetworkBase::request(AdKind kind, const std::string& adUnit) {
    // Ids count up from 1, which leaves 0 for the empty handle and makes the map's order the order
    // of requests.
    AdId id{nextId_++};
    ++loads_[kind];
    Ad& ad = *(ads_[id.value] = makeAd());
    ad.kind = kind;
    ad.unit = adUnit;
    // The hook must only schedule the answer. At this point the failure is undecided, and the
    // callers store their handlers after this method returns, so an immediate `answerLoad` would
    // find neither.
    loadAsked(id, ad);
    ad.failure = decideFailure();
    return id;
}

AdId AdNetworkBase::loadBanner(const std::string& adUnit, BannerEvents events) {
    AdId id = request(AdKind::Banner, adUnit);
    find(id)->bannerEvents = std::move(events);
    return id;
}

void AdNetworkBase::loadInterstitial(const std::string& adUnit, const AdRequest& /*request*/,
                                     AdLoadCallback done) {
    AdId id = request(AdKind::Interstitial, adUnit);
    find(id)->onLoad = std::move(done);
}

void AdNetworkBase::loadRewarded(const std::string& adUnit, const AdRequest& /*request*/,
                                 AdLoadCallback done) {
    AdId id = request(AdKind::Rewarded, adUnit);
    find(id)->onLoad = std::move(done);
}

void AdNetworkBase::answerLoad(AdId id) {
    Ad* ad = find(id);
    // An ad destroyed while loading, or one already answered, is left alone, so a load reports its
    // result at most once.
    if (!ad || ad->stage != Stage::Loading) return;
    if (ad->kind == AdKind::Banner) {
        if (ad->failure) {
            ad->stage = Stage::Failed;
            const std::string error = *ad->failure;  // the handler may destroy the view
            callHandler(ad->bannerEvents.onFailedToLoad, error);
            return;
        }
        ad->stage = Stage::Loaded;
        // The backend's hook comes before the handler because the handler may destroy the banner;
        // `ad` must not be touched after that call.
        bannerLoaded(id, *ad);
        callHandler(ad->bannerEvents.onLoaded);
        return;
    }
    // Moved out first, since erasing a failed ad below frees the object that holds the callback.
    // `ad` dangles after the erase.
    AdLoadCallback done = std::move(ad->onLoad);
    AdLoadResult result;
    if (ad->failure) {
        result.error = *ad->failure;
        ads_.erase(id.value);  // a failed load leaves no ad behind
    } else {
        ad->stage = Stage::Loaded;
        result.ad = id;
        result.response = response(*ad);
    }
    // Runs last, with the table already settled: the callback can show or destroy the new ad, or
    // start another load.
    callHandler(done, result);
}

void AdNetworkBase::postBannerImpression(AdId id) {
    postEvent(id, [](Ad& banner) {
        // Checked on arrival rather than when posted, so a banner that failed or was hidden in
        // between records no impression.
        if (banner.stage == Stage::Loaded && banner.visible)
            callHandler(banner.bannerEvents.onImpression);
    });
}

// ---- banners --------------------------------------------------------------------------------

void AdNetworkBase::showBanner(AdId banner) {
    Ad* ad = find(banner);
    if (!ad || ad->kind != AdKind::Banner) return;
    ad->visible = true;
    // While the banner is still loading only the flag changes, and it takes effect when the load
    // answers.
    if (ad->stage == Stage::Loaded) drawBanner(*ad);
}

void AdNetworkBase::hideBanner(AdId banner) {
    Ad* ad = find(banner);
    if (!ad || ad->kind != AdKind::Banner) return;
    ad->visible = false;
    dropView(*ad);
}

// ---- full-screen ads ------------------------------------------------------------------------

void AdNetworkBase::setEvents(AdId ad, FullScreenAdEvents events) {
    if (Ad* found = find(ad); found && found->kind != AdKind::Banner)
        found->events = std::move(events);
}

bool AdNetworkBase::canShow(AdId ad) const {
    const Ad* found = find(ad);
    return found && found->kind != AdKind::Banner && found->stage == Stage::Loaded;
}

// Returns the first Open entry; `show` refuses to open a second, so there is at most one. The
// empty handle means none.
AdId AdNetworkBase::openAd() const {
    for (const auto& [id, ad] : ads_)
        if (ad->stage == Stage::Open) return AdId{id};
    return {};
}

void AdNetworkBase::show(AdId ad, AdRewardCallback onReward) {
    Ad* found = find(ad);
    if (!found || found->kind == AdKind::Banner) return;
    std::string error;
    // This test comes first, so showing the ad that is already open reports "not ready" rather
    // than "another ad".
    if (found->stage != Stage::Loaded)
        error = "The ad is not ready to be shown.";
    else if (openAd())
        error = "Another full-screen ad is already showing.";
    if (!error.empty()) {
        // The stage is left unchanged: an ad refused because another is open stays Loaded and can
        // be shown later.
        postEvent(ad, [error](Ad& a) { callHandler(a.events.onFailedToOpen, error); });
        return;
    }
    // Changes at once, ahead of the posted events, so a second `show` before the queue drains
    // already sees this ad as open.
    found->stage = Stage::Open;
    if (found->kind == AdKind::Rewarded) found->onReward = std::move(onReward);
    postEvent(ad, [](Ad& a) { callHandler(a.events.onOpened); });
    postEvent(ad, [](Ad& a) { callHandler(a.events.onImpression); });
    opened(ad, *found);
}

void AdNetworkBase::payReward(AdId id, Ad& ad, const AdReward& reward) {
    // Marked as paid immediately although the handler runs later, so a caller checking `paid`
    // cannot pay twice before the drain.
    ad.paid = true;
    postEvent(id, [reward](Ad& a) { callHandler(a.onReward, reward); });
}

bool AdNetworkBase::closeOpenAd() {
    AdId id = openAd();
    Ad* open = find(id);
    // With nothing open the id is 0, which is never in the table, so `find` gives null.
    if (!open || !mayClose(*open)) return false;
    // The entry is kept, so the posted close event, and a reward still in the queue, can find the
    // ad.
    open->stage = Stage::Spent;  // a full-screen ad shows once
    dropView(*open);
    postEvent(id, [](Ad& a) { callHandler(a.events.onClosed); });
    return true;
}

bool AdNetworkBase::clickOpenAd() {
    AdId id = openAd();
    if (!id) return false;
    postEvent(id, [](Ad& a) { callHandler(a.events.onClicked); });
    return true;
}

void AdNetworkBase::destroy(AdId ad) {
    // The backend drops its view while the ad still exists. For an unknown id both steps do
    // nothing.
    if (Ad* found = find(ad)) dropView(*found);
    ads_.erase(ad.value);
}

bool AdNetworkBase::exists(AdId ad) const {
    return find(ad) != nullptr;
}

// ---- queries --------------------------------------------------------------------------------

FullScreenState AdNetworkBase::fullScreenState(AdKind kind) const {
    FullScreenState best = FullScreenState::None;
    for (const auto& [id, ad] : ads_) {
        if (ad->kind != kind) continue;
        FullScreenState state = FullScreenState::None;
        if (ad->stage == Stage::Open) state = FullScreenState::Open;
        if (ad->stage == Stage::Loaded) state = FullScreenState::Ready;
        if (ad->stage == Stage::Loading) state = FullScreenState::Loading;
        // Compares by declaration order, None < Loading < Ready < Open. With one ad loading and
        // another loaded the answer is Ready; spent ads count as None.
        if (static_cast<int>(state) > static_cast<int>(best)) best = state;
    }
    return best;
}

FullScreenState AdNetworkBase::interstitial() const {
    return fullScreenState(AdKind::Interstitial);
}

FullScreenState AdNetworkBase::rewarded() const {
    return fullScreenState(AdKind::Rewarded);
}

BannerState AdNetworkBase::banner() const {
    // Walks from the highest id down and answers for the first banner met. If the newest failed,
    // the result is None even while an older one is shown.
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it) {
        const Ad& ad = *it->second;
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

// Counts requests, including those that failed or whose ad was destroyed since.
int AdNetworkBase::loadCount(AdKind kind) const {
    auto it = loads_.find(kind);
    return it == loads_.end() ? 0 : it->second;
}

}  // namespace rl
