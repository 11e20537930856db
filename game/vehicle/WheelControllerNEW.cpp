#include "game/vehicle/WheelControllerNEW.h"

#include "engine/ui/Input.h"
#include "game/flow/FollowCamera.h"
#include "game/vehicle/SmockParty.h"

namespace game {

void WheelControllerNEW::Start() {
    CarForcePluse = isTractor ? 0.7f : 0.5f;
}

float WheelControllerNEW::ForceManage() {
    if (IsNormal) return kBaseTorque;
    return isTractor ? 200.0f : kBaseTorque;
}

float WheelControllerNEW::ForceManagePluse() {
    return !IsNormal && isTractor && CarForce < 2000 ? 0.1f : 0.001f;
}

void WheelControllerNEW::CarForceSet() {
    CarForcePluse = isTractor ? 0.7f : 0.5f;
}

bool WheelControllerNEW::driveBlocked() const {
    return FollowCamera::GameOver || !FollowCamera::PlayerMovement;
}

void WheelControllerNEW::LeftMove() {
    buttonDrive(true);
}
void WheelControllerNEW::RightMove() {
    buttonDrive(false);
}

// One frame of a held drive button.
void WheelControllerNEW::buttonDrive(bool left) {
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

void WheelControllerNEW::StopCar() {
    if (MyControll != 1) return;
    CarForce = kBaseTorque;
    CarForcePluse = 0;
    motorsOff();
    smockStop();
}

void WheelControllerNEW::FixedUpdate() {
    const bool leftKey = rl::input().getKey(rl::Key::Left);
    const bool rightKey = rl::input().getKey(rl::Key::Right);
    if (leftKey || rightKey) {
        FollowCamera* run = FollowCamera::instance.get();
        if (run && run->InfoBord && run->InfoBord->activeSelf()) run->InfoBord->setActive(false);
        MyControll = 2;
    }
    if (driveBlocked()) {
        CarForce = kBaseTorque;
        CarForcePluse = 0;
        motorsOff();
        smockStop();
        return;
    }
    if (MyControll == 2) {
        if (leftKey)
            LeftMoveKeyBord();
        else if (rightKey)
            RightMoveKeyBord();
        else
            StopCarKeyBord();
        return;
    }
    if (MyControll == 1) {
        // After a right drive the ramp step keeps growing, even while the wheels roll freely.
        if (Left) {
            CarForce = ForceManage();
            CarForcePluse = 0;
        } else if (Right) {
            CarForcePluse = CarForcePluse + ForceManagePluse();
        }
    }
}

void WheelControllerNEW::LeftMoveKeyBord() {
    CarForce = ForceManage();
    CarForcePluse = 0;
    applyMotor(speed);
    smockPlay();
}

void WheelControllerNEW::RightMoveKeyBord() {
    CarForce = CarForce + ForceManagePluse();
    applyMotor(-speed);
    smockPlay();
}

void WheelControllerNEW::StopCarKeyBord() {
    CarForce = kBaseTorque;
    CarForcePluse = 0;
    motorsOff();
    smockStop();
}

void WheelControllerNEW::applyMotor(float motorSpeed) {
    jointMotor.motorSpeed = motorSpeed;
    jointMotor.maxMotorTorque = CarForce;
    for (auto& joint : WeelList)
        if (joint) joint->setMotor(jointMotor);
}

void WheelControllerNEW::motorsOff() {
    for (auto& joint : WeelList)
        if (joint) joint->setUseMotor(false);
}

void WheelControllerNEW::smockPlay() {
    if (smock) smock->StartAcc = true;
}

void WheelControllerNEW::smockStop() {
    if (smock) smock->StartAcc = false;
}

}  // namespace game
