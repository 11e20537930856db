#include "app/Types.h"

#include "app/demo/DemoConsole.h"
#include "app/demo/DemoDirector.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"

namespace rl::app {

void registerAllTypes() {
    TypeRegistry& r = registry();
    registerCoreTypes(r);
    registerPhysicsTypes(r);
    registerRenderTypes(r);
    registerUITypes(r);
    registerAudioTypes(r);
    game::registerGameTypes(r);
    demo::registerDemoTypes(r);
    demo::registerDemoConsoleTypes(r);
}

}  // namespace rl::app
