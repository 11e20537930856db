// The services the game reaches through the engine: which are missing, and what reaching
// one that is missing does.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/GameServices.h"

namespace game {
namespace {

TEST(GameServices, MissingServicesNamesEachOneLeftOut) {
    rl::log::setEcho(false);
    std::unique_ptr<rl::PrefStore> prefs = rl::PrefStore::inMemory();
    rl::Platform platform;
    rl::Settings settings;
    struct Case {
        bool prefs, platform, settings;
        const char* missing;
    };
    const Case cases[] = {
        {true, true, true, ""},
        {false, true, true, "PrefStore"},
        {true, false, true, "Platform"},
        {true, true, false, "Settings"},
        {false, false, false, "PrefStore, Platform, Settings"},
    };
    for (const Case& c : cases) {
        rl::Engine engine;
        if (c.prefs) engine.provide<rl::PrefStore>(prefs.get());
        if (c.platform) engine.provide<rl::Platform>(&platform);
        if (c.settings) engine.provide<rl::Settings>(&settings);
        EXPECT_EQ(missingServices(engine), c.missing);
    }
}

TEST(GameServicesDeathTest, ReachingAMissingServiceStopsWithItsName) {
    rl::log::setEcho(true);
    rl::Engine engine;
    EXPECT_DEATH(prefs(), "Game service missing: PrefStore");
    EXPECT_DEATH(settings(), "Game service missing: Settings");
    EXPECT_EQ(haptics(), nullptr);  // optional: no platform means no haptics, not a stop
}

}  // namespace
}  // namespace game
