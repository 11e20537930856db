/*
 * Fills the global type registry in one call, the game's scene types first and then the demo's two
 * groups.
 */
#include "app/Types.h"

#include "app/demo/DemoConsole.h"
#include "app/demo/DemoDirector.h"
#include "engine/core/Registry.h"
#include "game/GameTypes.h"

namespace rl::app {

void registerAllTypes() {
    TypeRegistry& r = registry();
    game::registerGameSceneTypes(r);
    demo::registerDemoTypes(r);
    demo::registerDemoConsoleTypes(r);
}

}  // namespace rl::app
