#pragma once
// The engine services the game's behaviours reach: saved data, platform services and the
// settings. The app provides them on the engine before the first scene load.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"

namespace game {

inline rl::PrefStore& prefs() {
    return *rl::Engine::current().service<rl::PrefStore>();
}
inline rl::Platform& platform() {
    return *rl::Engine::current().service<rl::Platform>();
}
inline const rl::Settings& settings() {
    return *rl::Engine::current().service<rl::Settings>();
}

// The platform's haptics, or nullptr when the app gave none.
inline rl::Haptics* haptics() {
    rl::Platform* bundle = rl::Engine::current().service<rl::Platform>();
    return bundle ? bundle->haptics.get() : nullptr;
}

}  // namespace game
