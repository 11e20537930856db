/*
 * Relays each drive call to the controllers listed in the two vectors, wheel controllers before
 * car controllers. Empty references are skipped, so a car may fill either list, both or neither.
 * No drive state is kept here: a call that finds no controller has no effect and is not
 * remembered.
 */
#include "game/vehicle/MainController.h"

#include "engine/core/Registry.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/WheelControllerNEW.h"

namespace game {

void MainController::LeftMove() {
    for (auto& wheels : wheelControllerNEWs)
        if (wheels) wheels->LeftMove();
    for (auto& car : carControllers)
        if (car) car->LeftMove();
}

void MainController::RightMove() {
    for (auto& wheels : wheelControllerNEWs)
        if (wheels) wheels->RightMove();
    for (auto& car : carControllers)
        if (car) car->RightMove();
}

void MainController::StopCar() {
    for (auto& wheels : wheelControllerNEWs)
        if (wheels) wheels->StopCar();
    for (auto& car : carControllers)
        if (car) car->StopCar();
}

// The registry knows the members by these strings, which are separate from the C++ names and do
// not follow a rename.
void MainController::bind(rl::TypeRegistry& r) {
    r.add<MainController, rl::Behaviour>("MainController")
        .field("wheelControllerNEWs", &MainController::wheelControllerNEWs)
        .field("TargetedCar", &MainController::TargetedCar)
        .field("carControllers", &MainController::carControllers)
        .operation("LeftMove", &MainController::LeftMove)
        .operation("RightMove", &MainController::RightMove)
        .operation("StopCar", &MainController::StopCar);
}

}  // namespace game
