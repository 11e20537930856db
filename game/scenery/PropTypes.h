#pragma once
namespace rl {
class TypeRegistry;
}
namespace game {
// The track props: Stoper, CarStoper, EggSpark, CarStation, CrainRot and MyRotetion.
void registerPropBehaviours(rl::TypeRegistry& registry);
}  // namespace game
