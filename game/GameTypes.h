#pragma once
namespace rl {
class TypeRegistry;
}
namespace game {
// Registers every behaviour of the game, subsystem by subsystem.
void registerGameTypes(rl::TypeRegistry& registry);
// Every type the game scene names: the engine's components and the game's behaviours.
void registerGameSceneTypes(rl::TypeRegistry& registry);
}  // namespace game
