#pragma once
// The car's front: fans the drive calls of the run controller out to its wheel controllers.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class WheelControllerNEW;

class MainController : public rl::Behaviour {
  public:
    std::vector<rl::Ref<WheelControllerNEW>> wheelControllerNEWs;
    rl::Ref<rl::GameObject> TargetedCar;  // the body the camera follows, frozen until play

    void LeftMove();
    void RightMove();
    void StopCar();
};

}  // namespace game
