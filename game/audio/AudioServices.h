#pragma once
// What the sound, settings and haptics behaviours reach of the engine: the saved data and
// the platform's haptics, and the saved keys they use (the game's shared key names).
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"

namespace game::audio {

inline constexpr const char* kSoundOff = "SoundPref";  // int: 0 effects on, else off
inline constexpr const char* kMusicOff = "vol";        // float: 0.0 music on, else off
inline constexpr const char* kVibrateOff = "Vibrate";  // float: 0.0 haptics on, 1.0 off
inline constexpr const char* kAdOpen = "Is_Ad_Open";   // int: a full-screen ad holds the music
inline constexpr const char* kLiveBack = "LiveBack";   // int: the chosen background theme

// The app provides the store before the first scene load.
inline rl::PrefStore& prefs() {
    return *rl::Engine::current().service<rl::PrefStore>();
}
// The platform's haptics, or nullptr when the app gave none.
inline rl::Haptics* haptics() {
    rl::Platform* platform = rl::Engine::current().service<rl::Platform>();
    return platform ? platform->haptics.get() : nullptr;
}

}  // namespace game::audio
