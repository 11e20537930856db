#pragma once
namespace rl {
class TypeRegistry;
}
namespace game {
// Registers every behaviour of the game, subsystem by subsystem.
void registerGameTypes(rl::TypeRegistry& registry);
}  // namespace game
