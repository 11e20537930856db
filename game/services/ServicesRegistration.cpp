/*
 * Enters the service behaviours into the type registry in one call.
 */
#include "game/services/ServicesRegistration.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/Registry.h"
#include "game/services/FireBaseCheck.h"
#include "game/services/GDPRScript.h"
#include "game/services/GoogleAds.h"
#include "game/services/InternetConnectivityChecker.h"

namespace game {

void registerServiceBehaviours(rl::TypeRegistry& r) {
    // The behaviours are registered with rl::Behaviour as their base, so the core types must come
    // first.
    if (!r.has(typeid(rl::Behaviour))) rl::registerCoreTypes(r);

    rl::bindClasses<FireBaseCheck, GoogleAds, GDPRScript, InternetConnectivityChecker>(r);
}

}  // namespace game
