#pragma once
namespace rl {
class TypeRegistry;
}
namespace game {
// Registers the carousel (swipe and its drag area SwipeDrag) and the store screen (Store).
void registerSwipeStoreBehaviours(rl::TypeRegistry& registry);
}  // namespace game
