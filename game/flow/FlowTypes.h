#pragma once
namespace rl {
class TypeRegistry;
}
namespace game {
// The run's classes (the run controller, the egg, the timer, the recorder and its ghost, the
// game-over board), each by its own bind.
void registerFlowBehaviours(rl::TypeRegistry& registry);
}  // namespace game
