#include "game/GameTypes.h"

#include "game/audio/AudioRegistration.h"
#include "game/coins/CoinTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/scenery/SceneryTypes.h"
#include "game/services/ServicesRegistration.h"
#include "game/vehicle/VehicleTypes.h"

namespace game {

void registerGameTypes(rl::TypeRegistry& registry) {
    registerFlowBehaviours(registry);
    registerVehicleBehaviours(registry);
    registerSceneryBehaviours(registry);
    registerCoinBehaviours(registry);
    registerAudioBehaviours(registry);
    registerServiceBehaviours(registry);
}

}  // namespace game
