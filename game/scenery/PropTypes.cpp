/*
 * Makes the track props known to the type registry by handing their classes to bindClasses in one
 * list.
 */
#include "game/scenery/PropTypes.h"

#include "engine/core/Registry.h"
#include "game/scenery/Crane.h"
#include "game/scenery/Stoper.h"
#include "game/scenery/TrackProps.h"

namespace game {

void registerPropBehaviours(rl::TypeRegistry& r) {
    rl::bindClasses<Stoper, CarStoper, EggSpark, CarStation, CrainRot, MyRotetion, CraneSwing>(r);
}

}  // namespace game
