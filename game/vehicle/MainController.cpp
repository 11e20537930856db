#include "game/vehicle/MainController.h"

#include "game/vehicle/WheelControllerNEW.h"

namespace game {

void MainController::LeftMove() {
    for (auto& wheels : wheelControllerNEWs)
        if (wheels) wheels->LeftMove();
}

void MainController::RightMove() {
    for (auto& wheels : wheelControllerNEWs)
        if (wheels) wheels->RightMove();
}

void MainController::StopCar() {
    for (auto& wheels : wheelControllerNEWs)
        if (wheels) wheels->StopCar();
}

}  // namespace game
