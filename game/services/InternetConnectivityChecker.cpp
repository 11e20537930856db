/*
 * Keeps the first checker alive across scene loads and reduces the platform's kind of network to a
 * yes or no, logging the answer.
 */
#include "game/services/InternetConnectivityChecker.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/GameServices.h"

namespace game {

void InternetConnectivityChecker::Awake() {
    // The whole game object goes, so other behaviours placed on a later copy go with it.
    if (instent) {
        engine().destroy(&gameObject());  // a later load's copy
        return;
    }
    engine().dontDestroyOnLoad(&gameObject());
    instent = this;
}

bool InternetConnectivityChecker::CheckInternetConnection() {
    rl::Reachability* reachability = platform().reachability.get();
    // A platform without reachability counts as offline, and nothing is logged.
    if (!reachability) return false;
    switch (reachability->current()) {
        case rl::NetworkReachability::NotReachable:
            rl::log::info("No internet connection");
            return false;
        // Both kinds give the same answer: the result tells that a network is there, not which
        // one.
        case rl::NetworkReachability::CarrierData:
        case rl::NetworkReachability::LocalAreaNetwork:
            rl::log::info("Internet connection available");
            return true;
    }
    return false;  // a kind the platform may add later
}

void InternetConnectivityChecker::bind(rl::TypeRegistry& r) {
    r.add<InternetConnectivityChecker, rl::Behaviour>("InternetConnectivityChecker")
        .instance("instent", &InternetConnectivityChecker::instent)
        .operation("CheckInternetConnection",
                   &InternetConnectivityChecker::CheckInternetConnection);
}

}  // namespace game
