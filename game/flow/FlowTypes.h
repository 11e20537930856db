#pragma once
namespace rl {
class TypeRegistry;
}
namespace game {
// FollowCamera, GamePlayPanel and the egg's GameOver.
void registerFlowBehaviours(rl::TypeRegistry& registry);
}  // namespace game
