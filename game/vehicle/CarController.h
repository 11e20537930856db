#pragma once
// The simpler drive of a car with exactly two wheel joints, back and front. It reads the
// arrow keys every frame and offers the drive-button operations; its torque ramp runs
// every frame too, and the ordinary car's ramp step stops growing once the torque passes 50.
#include "engine/core/Behaviour.h"
#include "engine/physics/WheelJoint2D.h"
#include "game/vehicle/DriveButtons.h"

namespace rl {
class TypeRegistry;
}

namespace game {

class SmockParty;

class CarController : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name
    static constexpr float kBaseTorque = drive_buttons::kBaseTorque;
    static constexpr float kTractorTorque = 200;          // N·m, a tractor's base torque
    static constexpr float kRampIncrement = 0.001f;       // per frame, while the torque is below 50
    static constexpr float kRampLimit = 50;               // N·m
    static constexpr float kTractorRampIncrement = 0.1f;  // per frame, below 2000
    static constexpr float kTractorRampLimit = 2000;      // N·m

    float speed = 0;               // motor speed magnitude, degrees per second
    float CarForce = kBaseTorque;  // the motors' maximum torque, N·m
    float CarForcePluse = 0;       // ramp step added to CarForce
    rl::Ref<rl::WheelJoint2D> backWheel, frontWheel;
    rl::JointMotor2D jointMotor;
    bool Left = false;   // the last button drive went left
    bool Right = false;  // the last button drive went right
    int MyControll = 0;  // 0 none yet, 1 drive buttons, 2 arrow keys
    bool isTractor = false;
    rl::Ref<SmockParty> smock;

    void Start() override;
    void Update() override;

    void LeftMove();
    void RightMove();
    void StopCar();
    void smockPlay();
    void smockStop();

    // The motors of both wheels, back then front: on with this speed and CarForce, or off.
    void applyMotor(float motorSpeed);
    void motorsOff();

  private:
    float baseTorque() const { return isTractor ? kTractorTorque : kBaseTorque; }
    float rampIncrement() const;
};

}  // namespace game
