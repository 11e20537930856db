#include "game/vehicle/CarController.h"

#include "engine/core/Registry.h"
#include "engine/ui/Input.h"
#include "game/flow/FollowCamera.h"
#include "game/vehicle/SmockParty.h"

namespace game {

void CarController::Start() {
    CarForcePluse = isTractor ? 0.7f : 0.5f;
}

// The ramp step grows only while the torque is below the limit of the car's kind.
float CarController::rampIncrement() const {
    if (isTractor) return CarForce < kTractorRampLimit ? kTractorRampIncrement : 0.0f;
    return CarForce < kRampLimit ? kRampIncrement : 0.0f;
}

void CarController::Update() {
    const bool leftKey = rl::input().getKey(rl::Key::Left);
    const bool rightKey = rl::input().getKey(rl::Key::Right);
    if (leftKey || rightKey) {
        FollowCamera* run = FollowCamera::instance.get();
        if (run && run->InfoBord) run->InfoBord->setActive(false);
        MyControll = 2;
    }
    drive_buttons::rampTick(*this, baseTorque(), rampIncrement());
    if (drive_buttons::blocked()) {
        drive_buttons::stop(*this);
        return;
    }
    if (MyControll != 2) return;
    if (leftKey) {
        CarForcePluse = 0;
        CarForce = baseTorque();
        applyMotor(speed);
        smockPlay();
    } else if (rightKey) {
        CarForcePluse = CarForcePluse + rampIncrement();
        CarForce = CarForce + CarForcePluse;
        applyMotor(-speed);
        smockPlay();
    } else {
        drive_buttons::stop(*this);
    }
}

void CarController::LeftMove() {
    drive_buttons::press(*this, true);
}
void CarController::RightMove() {
    drive_buttons::press(*this, false);
}
void CarController::StopCar() {
    drive_buttons::release(*this);
}

void CarController::applyMotor(float motorSpeed) {
    jointMotor.motorSpeed = motorSpeed;
    jointMotor.maxMotorTorque = CarForce;
    if (backWheel) backWheel->setMotor(jointMotor);
    if (frontWheel) frontWheel->setMotor(jointMotor);
}

void CarController::motorsOff() {
    if (backWheel) backWheel->setUseMotor(false);
    if (frontWheel) frontWheel->setUseMotor(false);
}

void CarController::smockPlay() {
    if (smock) smock->StartAcc = true;
}

void CarController::smockStop() {
    if (smock) smock->StartAcc = false;
}

void CarController::bind(rl::TypeRegistry& r) {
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
}

}  // namespace game
