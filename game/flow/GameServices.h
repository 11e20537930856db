#pragma once
// The engine services the game's behaviours reach: saved data, platform services, the
// settings and the pace of game time. The app provides them on the engine before the
// first scene load.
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

// Seconds per physics step at the normal pace (time scale 1).
inline constexpr float kNormalStep = 0.02f;

// Game time at its normal pace: time scale 1 and the physics step that goes with it. Any
// way out of the slow motion after an impact ends with both, so no reload keeps the slow
// motion's short step (which would run the next run's torque ramp fast).
inline void normalPace() {
    rl::time().setTimeScale(1);
    rl::time().setFixedDeltaTime(kNormalStep);
}

// The platform's haptics, or nullptr when the app gave none.
inline rl::Haptics* haptics() {
    rl::Platform* bundle = rl::Engine::current().service<rl::Platform>();
    return bundle ? bundle->haptics.get() : nullptr;
}

}  // namespace game
