/*
 * Gathers the vehicle behaviours behind one call, so that whoever fills the registry needs none of
 * their headers.
 */
#include "game/vehicle/VehicleTypes.h"

#include "engine/core/Registry.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/EggSeat.h"
#include "game/vehicle/MainController.h"
#include "game/vehicle/SmockParty.h"
#include "game/vehicle/WheelControllerNEW.h"

namespace game {

void registerVehicleBehaviours(rl::TypeRegistry& r) {
    rl::bindClasses<MainController, WheelControllerNEW, EggSeat, CarController, SmockParty>(r);
}

}  // namespace game
