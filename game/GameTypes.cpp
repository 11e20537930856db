/*
 * Fills a type registry by calling each subsystem's own registration function. The game's
 * behaviours can be registered alone, or through registerGameSceneTypes, which puts the engine's
 * types in first.
 */
#include "game/GameTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "game/audio/AudioRegistration.h"
#include "game/coins/CoinTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/scenery/PropTypes.h"
#include "game/scenery/SceneryTypes.h"
#include "game/services/ServicesRegistration.h"
#include "game/shop/ShopTypes.h"
#include "game/shop/SwipeStoreTypes.h"
#include "game/vehicle/VehicleTypes.h"

namespace game {

void registerGameTypes(rl::TypeRegistry& registry) {
    registerFlowBehaviours(registry);
    registerVehicleBehaviours(registry);
    registerSceneryBehaviours(registry);
    registerPropBehaviours(registry);
    registerCoinBehaviours(registry);
    registerAudioBehaviours(registry);
    registerServiceBehaviours(registry);
    registerShopBehaviours(registry);
    registerSwipeStoreBehaviours(registry);
}

void registerGameSceneTypes(rl::TypeRegistry& registry) {
    rl::registerCoreTypes(registry);
    rl::registerPhysicsTypes(registry);
    rl::registerRenderTypes(registry);
    rl::registerUITypes(registry);
    rl::registerAudioTypes(registry);
    // Runs last, so the engine's types are there before the behaviours that use them. The audio
    // step in it registers the engine's audio and UI types again, so those two functions must
    // accept a second call on the same registry.
    registerGameTypes(registry);
}

}  // namespace game
