#pragma once
namespace rl {
class TypeRegistry;
}
namespace game {
// The track props: Stoper, CarStoper, EggSpark, CarStation, CrainRot, MyRotetion and
// CraneSwing, the driver of a floor segment's cranes.
void registerPropBehaviours(rl::TypeRegistry& registry);
}  // namespace game
