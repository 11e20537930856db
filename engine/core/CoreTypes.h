#pragma once
namespace rl {
class TypeRegistry;
// Registers GameObject, Component, Transform and Behaviour with their properties.
void registerCoreTypes(TypeRegistry& registry);
}  // namespace rl
