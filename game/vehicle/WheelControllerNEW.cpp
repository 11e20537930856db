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

void WheelControllerNEW::LeftMove() {
    drive_buttons::press(*this, true);
}
void WheelControllerNEW::RightMove() {
    drive_buttons::press(*this, false);
}
void WheelControllerNEW::StopCar() {
    drive_buttons::release(*this);
}

void WheelControllerNEW::FixedUpdate() {
    const bool leftKey = rl::input().getKey(rl::Key::Left);
    const bool rightKey = rl::input().getKey(rl::Key::Right);
    if (leftKey || rightKey) {
        FollowCamera* run = FollowCamera::instance.get();
        if (run && run->InfoBord && run->InfoBord->activeSelf()) run->InfoBord->setActive(false);
        MyControll = 2;
    }
    if (drive_buttons::blocked()) {
        drive_buttons::stop(*this);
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
    drive_buttons::rampTick(*this, ForceManage(), ForceManagePluse());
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
    drive_buttons::stop(*this);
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
