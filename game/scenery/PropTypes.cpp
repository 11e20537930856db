#include "game/scenery/PropTypes.h"

#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenery/Crane.h"
#include "game/scenery/Stoper.h"
#include "game/scenery/TrackProps.h"
#include "game/vehicle/CarController.h"

namespace game {

void registerPropBehaviours(rl::TypeRegistry& r) {
    r.add<Stoper, rl::Behaviour>("Stoper").field("mainCamera", &Stoper::mainCamera);
    r.add<CarStoper, rl::Behaviour>("CarStoper").field("carController", &CarStoper::carController);
    r.add<EggSpark, rl::Behaviour>("EggSpark");
    r.add<CarStation, rl::Behaviour>("CarStation")
        .field("StColor", &CarStation::StColor)
        .field("sp", &CarStation::sp)
        .field("spLight", &CarStation::spLight)
        .field("isCar", &CarStation::isCar);
    r.add<CrainRot, rl::Behaviour>("CrainRot")
        .field("rotationSpeed", &CrainRot::rotationSpeed)
        .field("rotationRange", &CrainRot::rotationRange);
    r.add<MyRotetion, rl::Behaviour>("MyRotetion").field("roteter", &MyRotetion::roteter);
    r.add<CraneSwing, rl::Behaviour>("CraneSwing");
}

}  // namespace game
