#pragma once
namespace rl {
class TypeRegistry;
}
namespace game {
// Registers the car shop (Example02 and its Example02::Cell and Example02::ScrollView),
// the background shop (Example01, Example01::Cell, Example01::ScrollView) and the distance
// notice board CarUnlockCheck.
void registerShopBehaviours(rl::TypeRegistry& registry);
}  // namespace game
