#pragma once
// Drives the motors of a car's wheel joints. The right button drives forward with a torque
// that keeps growing while held, the left button backward with a fixed torque; release lets
// the wheels roll freely. The arrow keys are a second input path with their own rules.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/WheelJoint2D.h"
#include "game/vehicle/DriveButtons.h"

namespace rl {
class TypeRegistry;
}

namespace game {

class SmockParty;

class WheelControllerNEW : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name
    static constexpr float kBaseTorque = drive_buttons::kBaseTorque;

    std::vector<rl::Ref<rl::WheelJoint2D>> WeelList;
    float speed = 0;          // motor speed magnitude, degrees per second
    float CarForcePluse = 0;  // ramp step added to CarForce on every button frame
    rl::Ref<SmockParty> smock;
    float CarForce = kBaseTorque;  // the motors' maximum torque, N·m
    int MyControll = 0;            // 0 none yet, 1 drive buttons, 2 arrow keys
    bool IsNormal = false;         // normal constants even for a tractor
    bool isTractor = false;        // stronger base torque and faster ramp
    bool Left = false;             // the last button drive went left
    bool Right = false;            // the last button drive went right
    rl::JointMotor2D jointMotor;

    void Start() override;
    void FixedUpdate() override;

    void LeftMove();
    void RightMove();
    void StopCar();
    void LeftMoveKeyBord();
    void RightMoveKeyBord();
    void StopCarKeyBord();
    float ForceManage();
    float ForceManagePluse();
    void CarForceSet();
    void smockPlay();
    void smockStop();

    // The motors of every joint of WeelList: on with this speed and CarForce, or off.
    void applyMotor(float motorSpeed);
    void motorsOff();
};

}  // namespace game
