#pragma once
namespace rl::app {
// Registers every class the scene files, buttons, delayed calls and the driver reach by
// name: the engine's modules, the game's behaviours and the demo's.
void registerAllTypes();
}  // namespace rl::app
