#pragma once
namespace rl {
class TypeRegistry;
}
namespace game {
// MainController, WheelControllerNEW, CarController, EggSeat and SmockParty.
void registerVehicleBehaviours(rl::TypeRegistry& registry);
}  // namespace game
