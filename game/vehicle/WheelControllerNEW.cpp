#include "game/vehicle/WheelControllerNEW.h"

#include "engine/core/Registry.h"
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

void WheelControllerNEW::bind(rl::TypeRegistry& r) {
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
}

}  // namespace game
