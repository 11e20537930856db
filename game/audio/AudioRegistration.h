#pragma once
namespace rl {
class TypeRegistry;
}
namespace game {
// Registers SoundController, SettingPanel, VibrationController and HapticPlayer with their
// fields and operations (the engine's audio and UI types first, when they are missing).
void registerAudioBehaviours(rl::TypeRegistry& registry);
}  // namespace game
