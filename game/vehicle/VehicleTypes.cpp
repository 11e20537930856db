#include "game/vehicle/VehicleTypes.h"

#include "game/vehicle/CarController.h"
#include "game/vehicle/EggSeat.h"
#include "game/vehicle/MainController.h"
#include "game/vehicle/SmockParty.h"
#include "game/vehicle/WheelControllerNEW.h"

namespace game {

void registerVehicleBehaviours(rl::TypeRegistry& r) {
    MainController::bind(r);
    WheelControllerNEW::bind(r);
    EggSeat::bind(r);
    CarController::bind(r);
    SmockParty::bind(r);
}

}  // namespace game
