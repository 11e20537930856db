/*
 * Builds the bundle of headless services and, beside it, typed pointers to the same objects, so a
 * script can steer what the game sees only through the interfaces.
 */
#include "engine/platform/HeadlessPlatform.h"

namespace rl {
namespace {

// Creates the service, stores it in the bundle and returns the typed pointer.
template <typename Headless, typename Interface, typename... Args>
Headless* install(std::unique_ptr<Interface>& slot, Args&... args) {
    auto service = std::make_unique<Headless>(args...);
    // Taken before the move, which leaves service empty.
    Headless* typed = service.get();
    slot = std::move(service);
    return typed;
}

}  // namespace

void HeadlessServices::setNetwork(bool online) const {
    // Both are set together, so a web request and the reachability reading agree.
    web->setOnline(online);
    reachability->set(online ? NetworkReachability::LocalAreaNetwork
                             : NetworkReachability::NotReachable);
}

HeadlessPlatform makeHeadlessPlatform(MainThreadQueue& queue) {
    HeadlessPlatform h;
    Platform& p = h.platform;
    h.headless.haptics = install<HeadlessHaptics>(p.haptics);
    h.headless.ads = install<HeadlessAdNetwork>(p.ads, queue);
    h.headless.consent = install<HeadlessConsent>(p.consent, queue);
    h.headless.cloud = install<HeadlessCloud>(p.cloud, queue);
    h.headless.web = install<HeadlessWebClient>(p.web, queue);
    h.headless.reachability = install<HeadlessReachability>(p.reachability);
    h.headless.urls = install<HeadlessUrlOpener>(p.urls);
    h.headless.app = install<HeadlessAppControl>(p.app);
    // The typed pointers survive the return: moving a unique_ptr hands over the object without
    // relocating it.
    return h;
}

}  // namespace rl
