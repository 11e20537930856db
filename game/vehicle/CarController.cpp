/*
 * Drives a two-wheel car from the arrow keys each frame and passes the drive buttons on to the
 * shared drive_buttons templates. MyControll decides which input owns the car: the shared ramp
 * tick works only for the buttons, the key branches in Update only for the arrows. Either way
 * CarForce is set before applyMotor copies it to the wheels.
 */
#include "game/vehicle/CarController.h"

#include "engine/core/Registry.h"

namespace game {

void CarController::Start() {
    CarForcePluse = drive_buttons::startRampStep(isTractor);
}

// The ramp step grows only while the torque is below the limit of the car's kind.
float CarController::rampIncrement() const {
    // Past the limit the step stops growing but is still added, so the torque goes on rising at a
    // steady rate.
    if (isTractor) return CarForce < kTractorRampLimit ? kTractorRampIncrement : 0.0f;
    return CarForce < kRampLimit ? kRampIncrement : 0.0f;
}

void CarController::Update() {
    // Read first, because a held key sets MyControll to 2 and so keeps the ramp tick below from
    // acting in the same frame.
    const drive_buttons::ArrowKeys keys = drive_buttons::arrowKeys(MyControll);
    drive_buttons::rampTick(*this, baseTorque(), rampIncrement());
    if (drive_buttons::blocked()) {
        drive_buttons::stop(*this);
        return;
    }
    if (MyControll != 2) return;
    if (keys.left) {
        CarForcePluse = 0;
        CarForce = baseTorque();
        applyMotor(speed);
        smockPlay();
    } else if (keys.right) {
        // From rest at 35, an ordinary car gets 35.001 on the first frame and 35.003 on the
        // second, as the step itself grows by 0.001.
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
    drive_buttons::smoke(smock.get(), true);
}

void CarController::smockStop() {
    drive_buttons::smoke(smock.get(), false);
}

void CarController::bind(rl::TypeRegistry& r) {
    using C = CarController;
    drive_buttons::bind(r.add<C, rl::Behaviour>("CarController"))
        .field("backWheel", &C::backWheel)
        .field("frontWheel", &C::frontWheel);
}

}  // namespace game
