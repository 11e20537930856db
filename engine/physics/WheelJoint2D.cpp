/*
 * Keeps a Box2D wheel joint in step with this component's settings and with the life of the two
 * bodies it joins. Activation registers the component with the physics world; tryCreate then makes
 * the joint as soon as its conditions are met and otherwise leaves quietly to be called again.
 * Setters store a checked value first. Those Box2D reads only at creation go through rebuild,
 * while spring and motor values are written to the living joint. Without a joint the values simply
 * wait for tryCreate.
 */
#include "engine/physics/WheelJoint2D.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace rl {

using namespace physics;

namespace {
// Setters pass the condition that must hold and return early on true, leaving the old value and
// the joint untouched.
bool refused(const WheelJoint2D& joint, bool acceptable, std::string_view what) {
    return physics::refused(acceptable, "WheelJoint2D", joint.gameObject(), what);
}
}  // namespace

// ---- life in the world ---------------------------------------------------------------

void WheelJoint2D::onActiveChanged(bool active) {
    if (active) {
        // The world is looked up once and kept until detachFromWorld clears it.
        if (!world_) world_ = engine().service<PhysicsWorld>();
        if (!world_)
            return log::error("WheelJoint2D on " + gameObject().path() + ": no physics world");
        world_->addJoint(*this);
    } else if (world_ && registered_) {
        world_->removeJoint(*this);
    }
}

void WheelJoint2D::onDestroy() {
    if (world_ && registered_) world_->removeJoint(*this);
}

// Only forgets pointers and destroys nothing, since a b2World frees its joints itself. The
// settings stay, and a later activation looks the world up afresh.
void WheelJoint2D::detachFromWorld() {
    world_ = nullptr;
    joint_ = nullptr;
    bodyA_ = bodyB_ = nullptr;
    registered_ = false;
}

// Tells of the bodies the joint was really made with, not the configured one. A joint to the world
// has a null bodyB_, which matches no body.
bool WheelJoint2D::uses(const Rigidbody2D& body) const {
    return joint_ && (bodyA_ == &body || bodyB_ == &body);
}

void WheelJoint2D::tryCreate() {
    // Makes repeated calls harmless: an existing joint is left alone.
    if (joint_ || !world_ || !registered_) return;
    // Looked up on each try, so a Rigidbody2D added later is found.
    Rigidbody2D* own = gameObject().getComponent<Rigidbody2D>();
    if (!own) {
        // One flag serves both error messages here, and this class does not clear it, so repeated
        // tries do not flood the log.
        if (!warnedNoBody_)
            log::error("WheelJoint2D on " + gameObject().path() +
                       ": the object has no Rigidbody2D");
        warnedNoBody_ = true;
        return;
    }
    Rigidbody2D* wheel = connectedBody_.get();
    if (!own->body_) return;
    // Tells a lost wheel from none given. Without this test, a destroyed wheel would leave the
    // chassis pinned to the world.
    if (wantsConnectedBody_ && !wheel) return;  // the wheel is gone; hold on to nothing
    if (wheel && !wheel->body_) return;         // made when the wheel's body comes
    // Box2D requires two different bodies in a joint.
    if (wheel == own) {
        if (!warnedNoBody_)
            log::error("WheelJoint2D on " + gameObject().path() + ": joined to its own body");
        warnedNoBody_ = true;
        return;
    }
    b2Body* a = own->body_;
    b2Body* b = wheel ? wheel->body_ : world_->ground_;
    b2Vec2 worldAnchor = physics::toB2(transform().transformPoint({anchor_.x, anchor_.y, 0}).xy());
    // Overwrites the stored value, so connectedAnchor() reports the result. With unscaled,
    // unrotated objects at (3,1) and wheel at (3,0), anchor (0,-0.5) is (3,0.5) in the world and
    // (0,0.5) on the wheel.
    if (autoConnectedAnchor_) {
        connectedAnchor_ =
            wheel ? wheel->transform().inverseTransformPoint({worldAnchor.x, worldAnchor.y, 0}).xy()
                  : fromB2(worldAnchor);
    }
    // Both anchors reach Box2D by way of world points, because a b2Body's local coordinates know
    // only position and rotation, not the transform's scale.
    b2Vec2 worldConnected =
        wheel ? physics::toB2(wheel->transform()
                                  .transformPoint({connectedAnchor_.x, connectedAnchor_.y, 0})
                                  .xy())
              : physics::toB2(connectedAnchor_);

    float angle = suspensionAngle_ * kDegToRad;
    b2WheelJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = a->GetLocalPoint(worldAnchor);
    def.localAnchorB = b->GetLocalPoint(worldConnected);
    // The world angle is turned into the chassis's frame: at 90 degrees with the chassis tilted by
    // 30, the local axis points at 60. From then on it turns with the chassis.
    def.localAxisA = a->GetLocalVector({std::cos(angle), std::sin(angle)});
    def.collideConnected = enableCollision_;
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed * kDegToRad;
    def.maxMotorTorque = motor_.maxMotorTorque;
    // Leads from the Box2D joint back to this component.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    joint_ = static_cast<b2WheelJoint*>(world_->world_->CreateJoint(&def));
    bodyA_ = own;
    bodyB_ = wheel;
    // The definition leaves spring and limit at their defaults, and the spring needs the joint's
    // bodies, so this must follow CreateJoint.
    applySpring();
}

void WheelJoint2D::destroyJoint() {
    if (joint_ && world_) world_->world_->DestroyJoint(joint_);
    joint_ = nullptr;
    bodyA_ = bodyB_ = nullptr;
}

// For bodies, anchors, axis and the collision flag, which Box2D takes only at creation. If the new
// setting cannot be met yet, the old joint is gone all the same and the component waits without
// one.
void WheelJoint2D::rebuild() {
    if (!joint_) return tryCreate();
    destroyJoint();
    tryCreate();
}

void WheelJoint2D::applySpring() {
    if (!joint_) return;
    if (frequency_ > 0) {
        float stiffness = 0, damping = 0;
        // Stiffness depends on the masses, so it has to be worked out again when a mass changes.
        // Masses 4 and 1 act as 0.8; at 2 Hz and ratio 0.7 that gives a stiffness of about 126 and
        // a damping of about 14.
        b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, joint_->GetBodyA(),
                          joint_->GetBodyB());
        joint_->SetStiffness(stiffness);
        joint_->SetDamping(damping);
        joint_->EnableLimit(false);
    } else {
        // No spring: the wheel sits at its anchor.
        joint_->SetStiffness(0);
        joint_->SetDamping(0);
        // Equal limits leave no travel along the axis. The spring branch must switch the limit off
        // again, or the wheel would stay locked.
        joint_->SetLimits(0, 0);
        joint_->EnableLimit(true);
    }
    // Changing stiffness or damping does not wake a body in Box2D, and a sleeping one would not
    // react. On the static ground body the call does nothing.
    joint_->GetBodyA()->SetAwake(true);
    joint_->GetBodyB()->SetAwake(true);
}

// Written in place, so a change of speed does not cost a new joint. Degrees become radians: 360
// per second is about 6.28.
void WheelJoint2D::applyMotor() {
    if (!joint_) return;
    joint_->SetMotorSpeed(motor_.motorSpeed * kDegToRad);
    joint_->SetMaxMotorTorque(motor_.maxMotorTorque);
    joint_->EnableMotor(useMotor_);
    joint_->GetBodyA()->SetAwake(true);
    joint_->GetBodyB()->SetAwake(true);
}

// ---- settings ---------------------------------------------------------------------------------

void WheelJoint2D::setConnectedBody(Rigidbody2D* body) {
    connectedBody_.reset(body);
    // Must be set before rebuild, as tryCreate reads it. Null here means a deliberate joint to the
    // world.
    wantsConnectedBody_ = body != nullptr;
    rebuild();
}

void WheelJoint2D::setAnchor(Vec2 anchor) {
    if (refused(*this, isFinite(anchor), "a non-finite anchor")) return;
    anchor_ = anchor;
    rebuild();
}

void WheelJoint2D::setConnectedAnchor(Vec2 anchor) {
    if (refused(*this, isFinite(anchor), "a non-finite connected anchor")) return;
    connectedAnchor_ = anchor;
    // While autoConnectedAnchor_ is on, making the joint replaces the value given here.
    rebuild();
}

void WheelJoint2D::setAutoConfigureConnectedAnchor(bool automatic) {
    // Switching this off keeps the last worked-out anchor as the fixed one.
    autoConnectedAnchor_ = automatic;
    rebuild();
}

void WheelJoint2D::setEnableCollision(bool collide) {
    enableCollision_ = collide;
    rebuild();
}

void WheelJoint2D::setSuspensionFrequency(float hertz) {
    if (refused(*this, isFinite(hertz), "a non-finite suspension frequency")) return;
    // NaN would pass this test, so the finite check has to come first. Zero is accepted and
    // selects the rigid branch of applySpring.
    if (refused(*this, !(hertz < 0), "a negative suspension frequency")) return;
    frequency_ = hertz;
    applySpring();
}

void WheelJoint2D::setSuspensionDampingRatio(float ratio) {
    if (refused(*this, isFinite(ratio), "a non-finite damping ratio")) return;
    if (refused(*this, !(ratio < 0), "a negative damping ratio")) return;
    dampingRatio_ = ratio;
    applySpring();
}

void WheelJoint2D::setSuspensionAngle(float degrees) {
    if (refused(*this, isFinite(degrees), "a non-finite suspension angle")) return;
    suspensionAngle_ = degrees;
    rebuild();  // Box2D fixes the axis when the joint is made
}

void WheelJoint2D::setMotor(JointMotor2D motor) {
    // All three checks come before the assignment, so speed and torque change together or not at
    // all.
    if (refused(*this, isFinite(motor.motorSpeed), "a non-finite motor speed")) return;
    if (refused(*this, isFinite(motor.maxMotorTorque), "a non-finite motor torque")) return;
    if (refused(*this, !(motor.maxMotorTorque < 0), "a negative motor torque")) return;
    motor_ = motor;
    useMotor_ = true;
    applyMotor();
}

void WheelJoint2D::setUseMotor(bool use) {
    useMotor_ = use;
    applyMotor();
}

// Unlike setMotor, this leaves the motor switched off if it was off; the speed is kept for when it
// goes on.
void WheelJoint2D::setMotorSpeed(float degreesPerSecond) {
    if (refused(*this, isFinite(degreesPerSecond), "a non-finite motor speed")) return;
    motor_.motorSpeed = degreesPerSecond;
    applyMotor();
}

void WheelJoint2D::setMaxMotorTorque(float newtonMetres) {
    if (refused(*this, isFinite(newtonMetres), "a non-finite motor torque")) return;
    if (refused(*this, !(newtonMetres < 0), "a negative motor torque")) return;
    motor_.maxMotorTorque = newtonMetres;
    applyMotor();
}

float WheelJoint2D::jointSpeed() const {
    return joint_ ? joint_->GetJointAngularSpeed() * kRadToDeg : 0;
}

// ---- registration ---------------------------------------------------------------------------

void WheelJoint2D::bind(TypeRegistry& r) {
    using J = WheelJoint2D;
    // These accessors are named because two property names share them, such as "motorSpeed" and
    // "motor.speed". Writes go through the setters, so values set by name get the same checks and
    // joint updates.
    auto useMotor = [](J& j) { return j.useMotor(); };
    auto setUseMotor = [](J& j, const bool& v) { j.setUseMotor(v); };
    auto speed = [](J& j) { return j.motor().motorSpeed; };
    auto setSpeed = [](J& j, const float& v) { j.setMotorSpeed(v); };
    auto torque = [](J& j) { return j.motor().maxMotorTorque; };
    auto setTorque = [](J& j, const float& v) { j.setMaxMotorTorque(v); };
    r.add<J, Component>("WheelJoint2D")
        .property<Ref<Rigidbody2D>>(
            "connectedBody", [](J& j) { return Ref<Rigidbody2D>(j.connectedBody()); },
            [](J& j, const Ref<Rigidbody2D>& v) { j.setConnectedBody(v.get()); })
        .property<Vec2>(
            "anchor", [](J& j) { return j.anchor(); }, [](J& j, const Vec2& v) { j.setAnchor(v); })
        .property<Vec2>(
            "connectedAnchor", [](J& j) { return j.connectedAnchor(); },
            [](J& j, const Vec2& v) { j.setConnectedAnchor(v); })
        .property<bool>(
            "autoConfigureConnectedAnchor", [](J& j) { return j.autoConfigureConnectedAnchor(); },
            [](J& j, const bool& v) { j.setAutoConfigureConnectedAnchor(v); })
        .property<bool>(
            "enableCollision", [](J& j) { return j.enableCollision(); },
            [](J& j, const bool& v) { j.setEnableCollision(v); })
        .property<float>(
            "suspensionFrequency", [](J& j) { return j.suspensionFrequency(); },
            [](J& j, const float& v) { j.setSuspensionFrequency(v); })
        .property<float>(
            "suspensionDampingRatio", [](J& j) { return j.suspensionDampingRatio(); },
            [](J& j, const float& v) { j.setSuspensionDampingRatio(v); })
        .property<float>(
            "suspensionAngle", [](J& j) { return j.suspensionAngle(); },
            [](J& j, const float& v) { j.setSuspensionAngle(v); })
        .property<bool>("useMotor", useMotor, setUseMotor)
        .property<float>("motorSpeed", speed, setSpeed)
        .property<float>("maxMotorTorque", torque, setTorque)
        .property<bool>("motor.enabled", useMotor, setUseMotor)
        .property<float>("motor.speed", speed, setSpeed)
        .property<float>("motor.torque", torque, setTorque);
}

}  // namespace rl
