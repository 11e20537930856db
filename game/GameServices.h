#pragma once
// The engine services the game's behaviours reach: saved data, platform services, the
// settings and the pace of game time. The app provides them on the engine before the first scene
// load, and checks with missingServices that none is left out; an accessor reached without its
// service stops the game with an error line naming it, rather than following a null pointer.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"

namespace game {

// The names of the services the game needs that `engine` does not provide ("PrefStore",
// "Platform", "Settings", in that order, joined by ", "), or "" when all are there.
std::string missingServices(const rl::Engine& engine);

namespace detail {
// Logs that the game reached `name` without it being provided, and stops the game.
[[noreturn]] void serviceMissing(const char* name);

template <class T>
T& requiredService(const char* name) {
    T* service = rl::Engine::current().service<T>();
    if (!service) serviceMissing(name);
    return *service;
}
}  // namespace detail

inline rl::PrefStore& prefs() {
    return detail::requiredService<rl::PrefStore>("PrefStore");
}
inline rl::Platform& platform() {
    return detail::requiredService<rl::Platform>("Platform");
}
inline const rl::Settings& settings() {
    return detail::requiredService<rl::Settings>("Settings");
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
