#pragma once
namespace rl {
class TypeRegistry;
// Registers the "AudioClip" asset class with its "clip" asset kind and the "AudioSource"
// component (the core types first, when they are not registered yet).
void registerAudioTypes(TypeRegistry& registry);
}  // namespace rl
