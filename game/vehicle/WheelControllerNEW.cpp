/*
 * Turns button or arrow-key input into motor speed and torque for a list of wheel joints. The
 * button methods and the fixed step hand this object to the shared drive_buttons functions, while
 * the methods here supply the torque constants, the motor calls and the smoke. In FixedUpdate,
 * MyControll at 2 runs the key methods and any other value runs the ramp tick.
 */
#include "game/vehicle/WheelControllerNEW.h"

#include "engine/core/Registry.h"

namespace game {

void WheelControllerNEW::Start() {
    CarForcePluse = drive_buttons::startRampStep(isTractor);
}

float WheelControllerNEW::ForceManage() {
    if (IsNormal) return kBaseTorque;
    return isTractor ? 200.0f : kBaseTorque;
}

// The step depends on the torque reached: a tractor without IsNormal gains 0.1 at a time below
// 2000, and from there the ramp slows to 0.001 rather than stopping.
float WheelControllerNEW::ForceManagePluse() {
    return !IsNormal && isTractor && CarForce < 2000 ? 0.1f : 0.001f;
}

void WheelControllerNEW::CarForceSet() {
    CarForcePluse = drive_buttons::startRampStep(isTractor);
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
    const drive_buttons::ArrowKeys keys = drive_buttons::arrowKeys(MyControll);
    if (drive_buttons::blocked()) {
        drive_buttons::stop(*this);
        return;
    }
    // Left wins when both keys are down. The return keeps the button ramp from running in the same
    // step.
    if (MyControll == 2) {
        if (keys.left)
            LeftMoveKeyBord();
        else if (keys.right)
            RightMoveKeyBord();
        else
            StopCarKeyBord();
        return;
    }
    drive_buttons::rampTick(*this, ForceManage(), ForceManagePluse());
}

void WheelControllerNEW::LeftMoveKeyBord() {
    // Set afresh on each step, so the torque never builds up going left, and a right drive that
    // follows ramps from this base.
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
    // CarForce is read at the moment of the call, so callers must update it first.
    jointMotor.maxMotorTorque = CarForce;
    for (auto& joint : WeelList)
        if (joint) joint->setMotor(jointMotor);
}

void WheelControllerNEW::motorsOff() {
    for (auto& joint : WeelList)
        if (joint) joint->setUseMotor(false);
}

void WheelControllerNEW::smockPlay() {
    drive_buttons::smoke(smock.get(), true);
}

void WheelControllerNEW::smockStop() {
    drive_buttons::smoke(smock.get(), false);
}

void WheelControllerNEW::bind(rl::TypeRegistry& r) {
    using W = WheelControllerNEW;
    drive_buttons::bind(r.add<W, rl::Behaviour>("WheelControllerNEW"))
        .field("WeelList", &W::WeelList)
        .field("IsNormal", &W::IsNormal)
        .operation("LeftMoveKeyBord", &W::LeftMoveKeyBord)
        .operation("RightMoveKeyBord", &W::RightMoveKeyBord)
        .operation("StopCarKeyBord", &W::StopCarKeyBord)
        .operation("ForceManage", &W::ForceManage)
        .operation("ForceManagePluse", &W::ForceManagePluse)
        .operation("CarForceSet", &W::CarForceSet);
}

}  // namespace game
