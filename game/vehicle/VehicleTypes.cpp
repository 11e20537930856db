#include "game/vehicle/VehicleTypes.h"

#include "engine/core/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/EggSeat.h"
#include "game/vehicle/MainController.h"
#include "game/vehicle/SmockParty.h"
#include "game/vehicle/WheelControllerNEW.h"

namespace game {

void registerVehicleBehaviours(rl::TypeRegistry& r) {
    r.add<MainController, rl::Behaviour>("MainController")
        .field("wheelControllerNEWs", &MainController::wheelControllerNEWs)
        .field("TargetedCar", &MainController::TargetedCar)
        .field("carControllers", &MainController::carControllers)
        .operation("LeftMove", &MainController::LeftMove)
        .operation("RightMove", &MainController::RightMove)
        .operation("StopCar", &MainController::StopCar);

    using W = WheelControllerNEW;
    r.add<W, rl::Behaviour>("WheelControllerNEW")
        .field("WeelList", &W::WeelList)
        .field("speed", &W::speed)
        .field("CarForcePluse", &W::CarForcePluse)
        .field("smock", &W::smock)
        .field("CarForce", &W::CarForce)
        .field("MyControll", &W::MyControll)
        .field("IsNormal", &W::IsNormal)
        .field("isTractor", &W::isTractor)
        .field("Left", &W::Left)
        .field("Right", &W::Right)
        .property<float>("jointMotor.motorSpeed", [](W& w) { return w.jointMotor.motorSpeed; })
        .property<float>("jointMotor.maxMotorTorque",
                         [](W& w) { return w.jointMotor.maxMotorTorque; })
        .operation("LeftMove", &W::LeftMove)
        .operation("RightMove", &W::RightMove)
        .operation("StopCar", &W::StopCar)
        .operation("LeftMoveKeyBord", &W::LeftMoveKeyBord)
        .operation("RightMoveKeyBord", &W::RightMoveKeyBord)
        .operation("StopCarKeyBord", &W::StopCarKeyBord)
        .operation("ForceManage", &W::ForceManage)
        .operation("ForceManagePluse", &W::ForceManagePluse)
        .operation("CarForceSet", &W::CarForceSet)
        .operation("smockPlay", &W::smockPlay)
        .operation("smockStop", &W::smockStop);

    r.add<EggSeat, rl::Behaviour>("EggSeat").field("egg", &EggSeat::egg);

    using C = CarController;
    r.add<C, rl::Behaviour>("CarController")
        .field("speed", &C::speed)
        .field("CarForce", &C::CarForce)
        .field("CarForcePluse", &C::CarForcePluse)
        .field("backWheel", &C::backWheel)
        .field("frontWheel", &C::frontWheel)
        .property<float>("jointMotor.motorSpeed", [](C& c) { return c.jointMotor.motorSpeed; })
        .property<float>("jointMotor.maxMotorTorque",
                         [](C& c) { return c.jointMotor.maxMotorTorque; })
        .field("Left", &C::Left)
        .field("Right", &C::Right)
        .field("MyControll", &C::MyControll)
        .field("isTractor", &C::isTractor)
        .field("smock", &C::smock)
        .operation("LeftMove", &C::LeftMove)
        .operation("RightMove", &C::RightMove)
        .operation("StopCar", &C::StopCar)
        .operation("smockPlay", &C::smockPlay)
        .operation("smockStop", &C::smockStop);

    using S = SmockParty;
    r.add<S, rl::Behaviour>("SmockParty")
        .field("m_ParticleSystem", &S::m_ParticleSystem)
        .field("minLifetimeStart", &S::minLifetimeStart)
        .field("maxLifetimeStart", &S::maxLifetimeStart)
        .field("minLifetimeNORMAL", &S::minLifetimeNORMAL)
        .field("maxLifetimeNORMAL", &S::maxLifetimeNORMAL)
        .field("minLifetimeChange", &S::minLifetimeChange)
        .field("maxLifetimeChange", &S::maxLifetimeChange)
        .field("simulationSpeedNormal", &S::simulationSpeedNormal)
        .field("simulationSpeedChange", &S::simulationSpeedChange)
        .field("rateOverTimeNormal", &S::rateOverTimeNormal)
        .field("rateOverTimeChange", &S::rateOverTimeChange)
        .field("StartAcc", &S::StartAcc);
}

}  // namespace game
