#pragma once
// The drive buttons of a car, shared by the wheel drive (WheelControllerNEW) and the simpler
// two-wheel drive (CarController). A held button adds the ramp step to the torque on every
// frame and drives the motors; the ramp tick (a physics step of the one, a frame of the
// other) holds a left drive at its base torque and grows the ramp step after a right drive;
// release stops the car. Each controller brings its own joints and its own torque limits,
// and its own keyboard rules; what both share is the arrow keys' takeover, the smoke switch
// and the names they register.
#include "engine/core/Registry.h"
#include "game/vehicle/SmockParty.h"

namespace game::drive_buttons {

constexpr float kBaseTorque = 35;  // N·m, the torque of a car at rest

// The ramp step a car is made with, larger for a tractor.
constexpr float startRampStep(bool isTractor) {
    return isTractor ? 0.7f : 0.5f;
}

// What a drive-button car offers: its torque state and its motors.
template <class T>
concept ButtonCar = requires(T& car, float motorSpeed) {
    car.CarForce = 0.0f;       // the motors' maximum torque, N·m
    car.CarForcePluse = 0.0f;  // ramp step added to the torque on every button frame
    car.MyControll = 0;        // 0 none yet, 1 drive buttons, 2 arrow keys
    car.Left = true;
    car.Right = true;
    car.speed;
    car.applyMotor(motorSpeed);
    car.motorsOff();
    car.smockPlay();
    car.smockStop();
};

// True before the egg has landed and after the impact: then nothing may drive.
bool blocked();

// The exhaust's driving stream on or off; a car without smoke skips it.
void smoke(SmockParty* smock, bool on);

struct ArrowKeys {
    bool left = false;
    bool right = false;
};

// The arrow keys held this tick. Either one takes over from the buttons (`MyControll` 2)
// and hides the how-to-drive board.
ArrowKeys arrowKeys(int& myControll);

// Torque back to rest, ramp cleared, motors off so the wheels roll freely, no smoke.
template <ButtonCar C>
void stop(C& car) {
    car.CarForce = kBaseTorque;
    car.CarForcePluse = 0;
    car.motorsOff();
    car.smockStop();
}

// One frame of a held drive button. While driving is blocked the ramp step is kept, so
// that it is already cleared by the ramp tick when driving becomes possible.
template <ButtonCar C>
void press(C& car, bool left) {
    if (blocked()) {
        car.CarForce = kBaseTorque;
        car.motorsOff();
        car.smockStop();
        return;
    }
    car.CarForce = car.CarForce + car.CarForcePluse;
    car.MyControll = 1;
    car.Left = left;
    car.Right = !left;
    car.applyMotor(left ? car.speed : -car.speed);
    car.smockPlay();
}

// The button let go: stops only a car the buttons drive, not one on the arrow keys.
template <ButtonCar C>
void release(C& car) {
    if (car.MyControll == 1) stop(car);
}

// One ramp tick of the button drive. After a left drive the torque is held at the base
// torque; after a right drive the ramp step keeps growing, even while the wheels roll
// freely, so the next right press starts from the step reached in the meantime.
template <ButtonCar C>
void rampTick(C& car, float baseTorque, float rampIncrement) {
    if (blocked() || car.MyControll != 1) return;
    if (car.Left) {
        car.CarForce = baseTorque;
        car.CarForcePluse = 0;
    } else if (car.Right) {
        car.CarForcePluse = car.CarForcePluse + rampIncrement;
    }
}

// Registers what every drive-button car offers by name: its torque and input state, its
// motor settings and smoke, and the button and smoke operations. The controller adds its
// joints and its own rules.
template <ButtonCar C>
rl::TypeBuilder<C> bind(rl::TypeBuilder<C> b) {
    return b.field("speed", &C::speed)
        .field("CarForce", &C::CarForce)
        .field("CarForcePluse", &C::CarForcePluse)
        .field("Left", &C::Left)
        .field("Right", &C::Right)
        .field("MyControll", &C::MyControll)
        .field("isTractor", &C::isTractor)
        .field("smock", &C::smock)
        .template property<float>("jointMotor.motorSpeed",
                                  [](C& c) { return c.jointMotor.motorSpeed; })
        .template property<float>("jointMotor.maxMotorTorque",
                                  [](C& c) { return c.jointMotor.maxMotorTorque; })
        .operation("LeftMove", &C::LeftMove)
        .operation("RightMove", &C::RightMove)
        .operation("StopCar", &C::StopCar)
        .operation("smockPlay", &C::smockPlay)
        .operation("smockStop", &C::smockStop);
}

}  // namespace game::drive_buttons
