#pragma once
// Registers the render components (with base "Component") and the asset kinds
// "sprite" and "animation". Call after registerCoreTypes; calling again does nothing.
namespace rl {

class TypeRegistry;

void registerRenderTypes(TypeRegistry& registry);

}  // namespace rl
