#pragma once
// A wheel joint: holds the connected body (the wheel) on a sprung suspension line of this
// object's body (the chassis) and lets it spin freely, or drives it with a motor.
// The joint is made once both bodies exist, and made again when a body comes back.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class b2WheelJoint;

namespace rl {

class PhysicsWorld;
class Rigidbody2D;

struct JointMotor2D {
    float motorSpeed = 0;          // degrees per second, counter-clockwise (negative rolls right)
    float maxMotorTorque = 10000;  // newton-metres
};

class WheelJoint2D final : public Component {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    // The wheel; empty holds this body to a fixed point of the world.
    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody2D* body);
    // Where the wheel hangs, in this object's own coordinates.
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor);
    // The same point in the wheel's own coordinates (world coordinates without a wheel).
    // While autoConfigureConnectedAnchor is on it is worked out from the anchor when the
    // joint is made.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
    void setAutoConfigureConnectedAnchor(bool automatic);
    // Whether the two joined bodies collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool collide);

    // Suspension: spring frequency (Hz; 0 holds the wheel rigidly), damping ratio
    // (0 = none, 1 = critical) and the world angle of the suspension line in degrees
    // when the joint is made (90 = vertical).
    float suspensionFrequency() const { return frequency_; }
    void setSuspensionFrequency(float hertz);
    float suspensionDampingRatio() const { return dampingRatio_; }
    void setSuspensionDampingRatio(float ratio);
    float suspensionAngle() const { return suspensionAngle_; }
    void setSuspensionAngle(float degrees);

    // The motor: setMotor assigns speed and torque and switches the motor on;
    // setUseMotor(false) switches it off and the wheel rolls freely.
    JointMotor2D motor() const { return motor_; }
    void setMotor(JointMotor2D motor);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool use);
    void setMotorSpeed(float degreesPerSecond);
    void setMaxMotorTorque(float newtonMetres);

    // The joint exists in the physics world.
    bool alive() const { return joint_ != nullptr; }
    // The wheel's spin relative to the chassis, degrees per second (0 while not alive).
    float jointSpeed() const;

  private:
    friend class PhysicsWorld;

    void onActiveChanged(bool active) override;
    void onDestroy() override;
    // Makes the Box2D joint when both bodies are there.
    void tryCreate();
    void destroyJoint();
    void rebuild();
    void applyMotor();
    void applySpring();
    bool uses(const Rigidbody2D& body) const;
    void detachFromWorld();  // the world goes away first

    Ref<Rigidbody2D> connectedBody_;
    bool wantsConnectedBody_ = false;  // a body was given; it may since have gone
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConnectedAnchor_ = true;
    bool enableCollision_ = false;
    float frequency_ = 2;
    float dampingRatio_ = 0.7f;
    float suspensionAngle_ = 90;
    JointMotor2D motor_;
    bool useMotor_ = false;

    PhysicsWorld* world_ = nullptr;
    b2WheelJoint* joint_ = nullptr;
    Rigidbody2D* bodyA_ = nullptr;  // this object's body, while the joint exists
    Rigidbody2D* bodyB_ = nullptr;  // the wheel's body (nullptr: the world)
    bool registered_ = false;
    bool warnedNoBody_ = false;
};

}  // namespace rl
