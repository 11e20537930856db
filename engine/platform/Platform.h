#pragma once
// One instance of every platform service, chosen once by the app.
#include <memory>

#include "engine/platform/AdNetwork.h"
#include "engine/platform/AppControl.h"
#include "engine/platform/Cloud.h"
#include "engine/platform/ConsentService.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/WebClient.h"

namespace rl {

struct Platform {
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<AdNetwork> ads;
    std::unique_ptr<ConsentService> consent;
    std::unique_ptr<Cloud> cloud;
    std::unique_ptr<WebClient> web;
    std::unique_ptr<Reachability> reachability;
    std::unique_ptr<UrlOpener> urls;
    std::unique_ptr<AppControl> app;

    // Stops the services' worker threads (web requests, cloud reads), so nothing is posted
    // to the main-thread queue after this; called before the engine that owns the queue
    // goes. The services stay usable: what is asked of them later is dropped.
    void stopWorkers() {
        if (web) web->stop();
        if (cloud) cloud->stop();
    }
};

}  // namespace rl
