#pragma once
// For the targets whose input names the game's classes: every class registered, as in a
// real run, and the log kept off the output.
#include "app/Types.h"
#include "engine/core/Log.h"

inline int startWithTheGamesTypes() {
    rl::log::setEcho(false);
    rl::app::registerAllTypes();
    return 0;
}
