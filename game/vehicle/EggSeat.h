#pragma once
// Where the egg waits above a car: every car has a cradle of its own on its roof, and this
// point over it. While the egg still waits for play (kinematic), the seat holds it here, so
// the egg drops into the cradle of whichever car was built.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace rl {
class TypeRegistry;
}

namespace game {

class EggSeat : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name
    rl::Ref<rl::GameObject> egg;            // the scene's egg

    void Start() override;
};

}  // namespace game
