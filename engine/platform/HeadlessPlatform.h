#pragma once
// Every platform service in its headless form, for the headless driver and for tests.
// Nothing here touches a device or the network; results come on later queue drains.
#include "engine/platform/HeadlessAdNetwork.h"
#include "engine/platform/HeadlessAppControl.h"
#include "engine/platform/HeadlessCloud.h"
#include "engine/platform/HeadlessConsent.h"
#include "engine/platform/HeadlessHaptics.h"
#include "engine/platform/HeadlessReachability.h"
#include "engine/platform/HeadlessUrlOpener.h"
#include "engine/platform/HeadlessWebClient.h"
#include "engine/platform/Platform.h"

namespace rl {

// The same objects as the bundle's, typed for scripting. Valid while the bundle lives.
struct HeadlessServices {
    HeadlessHaptics* haptics = nullptr;
    HeadlessAdNetwork* ads = nullptr;
    HeadlessConsent* consent = nullptr;
    HeadlessCloud* cloud = nullptr;
    HeadlessWebClient* web = nullptr;
    HeadlessReachability* reachability = nullptr;
    HeadlessUrlOpener* urls = nullptr;
    HeadlessAppControl* app = nullptr;

    // net on|off: the web probe succeeds or fails, and reachability reads a local area
    // network or not reachable.
    void setNetwork(bool online) const;
};

struct HeadlessPlatform {
    Platform platform;
    HeadlessServices headless;
};

// The queue must outlive the services' use of it; drained callbacks of a destroyed bundle
// are dropped.
HeadlessPlatform makeHeadlessPlatform(MainThreadQueue& queue);

}  // namespace rl
