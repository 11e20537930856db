#include "game/vehicle/EggSeat.h"

#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void EggSeat::Start() {
    if (!egg) return;
    // An egg that already fell (a car built during a run) is left where it is.
    auto* body = egg->getComponent<rl::Rigidbody2D>();
    if (body && !body->isKinematic()) return;
    const rl::Vec3 seat = transform().position();
    rl::Transform& at = egg->transform();
    at.setPosition({seat.x, seat.y, at.position().z});
}

void EggSeat::bind(rl::TypeRegistry& r) {
    r.add<EggSeat, rl::Behaviour>("EggSeat").field("egg", &EggSeat::egg);
}

}  // namespace game
