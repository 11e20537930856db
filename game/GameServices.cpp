/*
 * Reports which required services an engine lacks, and ends the process when one is used without
 * being there.
 */
#include "game/GameServices.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace game {

std::string missingServices(const rl::Engine& engine) {
    std::string missing;
    auto check = [&](bool provided, const char* name) {
        if (provided) return;
        // With Platform and Settings absent the result is "Platform, Settings".
        if (!missing.empty()) missing += ", ";
        missing += name;
    };
    check(engine.service<rl::PrefStore>() != nullptr, "PrefStore");
    check(engine.service<rl::Platform>() != nullptr, "Platform");
    check(engine.service<rl::Settings>() != nullptr, "Settings");
    return missing;
}

namespace detail {
void serviceMissing(const char* name) {
    rl::log::error(std::string("Game service missing: ") + name +
                   " (the app provides it before the first scene load)");
    // Must not return: requiredService dereferences its pointer right after this call.
    std::abort();
}
}  // namespace detail

}  // namespace game
