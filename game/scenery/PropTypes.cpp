#include "game/scenery/PropTypes.h"

#include "game/scenery/Crane.h"
#include "game/scenery/Stoper.h"
#include "game/scenery/TrackProps.h"

namespace game {

void registerPropBehaviours(rl::TypeRegistry& r) {
    Stoper::bind(r);
    CarStoper::bind(r);
    EggSpark::bind(r);
    CarStation::bind(r);
    CrainRot::bind(r);
    MyRotetion::bind(r);
    CraneSwing::bind(r);
}

}  // namespace game
