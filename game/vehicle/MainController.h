#pragma once
// The car's front: fans the drive calls of the run controller out to its wheel controllers
// and, for a car driven by the simpler two-wheel controller, to that controller's buttons.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace rl {
class TypeRegistry;
}

namespace game {

class WheelControllerNEW;
class CarController;

class MainController : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name
    std::vector<rl::Ref<WheelControllerNEW>> wheelControllerNEWs;
    std::vector<rl::Ref<CarController>> carControllers;  // called after the wheel controllers
    rl::Ref<rl::GameObject> TargetedCar;  // the body the camera follows, frozen until play

    void LeftMove();
    void RightMove();
    void StopCar();
};

}  // namespace game
