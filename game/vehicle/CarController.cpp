#include "game/vehicle/CarController.h"

#include "engine/ui/Input.h"
#include "game/flow/FollowCamera.h"
#include "game/vehicle/SmockParty.h"

namespace game {

void CarController::Start() {
    CarForcePluse = isTractor ? 0.7f : 0.5f;
}

bool CarController::driveBlocked() {
    return FollowCamera::GameOver || !FollowCamera::PlayerMovement;
}

// The ramp step grows only while the torque is below the limit of the car's kind.
void CarController::growRamp() {
    if (isTractor) {
        if (CarForce < kTractorRampLimit) CarForcePluse += kTractorRampIncrement;
    } else if (CarForce < kRampLimit) {
        CarForcePluse += kRampIncrement;
    }
}

void CarController::Update() {
    const bool leftKey = rl::input().getKey(rl::Key::Left);
    const bool rightKey = rl::input().getKey(rl::Key::Right);
    if (leftKey || rightKey) {
        FollowCamera* run = FollowCamera::instance.get();
        if (run && run->InfoBord) run->InfoBord->setActive(false);
        MyControll = 2;
    }
    if (!driveBlocked() && MyControll == 1) {
        // After a right drive the ramp step keeps growing, even while the wheels roll freely.
        if (Left) {
            CarForce = baseTorque();
            CarForcePluse = 0;
        } else if (Right) {
            growRamp();
        }
    }
    if (driveBlocked()) {
        stop();
        return;
    }
    if (MyControll != 2) return;
    if (leftKey) {
        CarForcePluse = 0;
        CarForce = baseTorque();
        applyMotor(speed);
        smockPlay();
    } else if (rightKey) {
        growRamp();
        CarForce = CarForce + CarForcePluse;
        applyMotor(-speed);
        smockPlay();
    } else {
        stop();
    }
}

void CarController::LeftMove() {
    buttonDrive(true);
}
void CarController::RightMove() {
    buttonDrive(false);
}

// One frame of a held drive button.
void CarController::buttonDrive(bool left) {
    if (driveBlocked()) {
        CarForce = kBaseTorque;
        motorsOff();
        smockStop();
        return;
    }
    CarForce = CarForce + CarForcePluse;
    MyControll = 1;
    Left = left;
    Right = !left;
    applyMotor(left ? speed : -speed);
    smockPlay();
}

void CarController::StopCar() {
    if (MyControll == 1) stop();
}

void CarController::stop() {
    CarForce = kBaseTorque;
    CarForcePluse = 0;
    motorsOff();
    smockStop();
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

}  // namespace game
