/*
 * Holds a body's settings in plain fields and mirrors them onto a Box2D body that exists from
 * create() until release() or detachFromWorld(). Setters store the value first and pass it on only
 * if there is a body, so settings made without one wait in the fields for create() to read. While
 * a body exists its own velocity counts, and the stored one is refreshed when the body goes.
 * Changes that touch mass end in applyMass(), which also refreshes the joints. Angles and angular
 * velocities are degrees here and radians in Box2D. bind() exposes the settings by name through
 * the same setters.
 */
#include "engine/physics/Rigidbody2D.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace rl {

using namespace physics;

namespace {
b2BodyType toB2(BodyType type) {
    switch (type) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer.
    return b2_dynamicBody;
}
// `acceptable` is the condition the value must meet. A true result tells the caller to return
// before storing anything, so a rejected value leaves the old setting in place.
bool refused(const Rigidbody2D& body, bool acceptable, std::string_view what) {
    return physics::refused(acceptable, "Rigidbody2D", body.gameObject(), what);
}
}  // namespace

// ---- life in the world ---------------------------------------------------------------

void Rigidbody2D::onActiveChanged(bool active) {
    if (active) {
        // The world is looked up once and kept across deactivation; after detachFromWorld() the
        // next activation looks it up again.
        if (!world_) world_ = engine().service<PhysicsWorld>();
        if (!world_)
            return log::error("Rigidbody2D on " + gameObject().path() + ": no physics world");
        world_->addBody(*this);
    } else if (world_ && body_) {
        world_->removeBody(*this);
    }
}

void Rigidbody2D::onDestroy() {
    // body_ is null once release() or detachFromWorld() has run, so a body already gone is not
    // removed a second time.
    if (world_ && body_) world_->removeBody(*this);
}

// Needs world_ set. Everything stored while there was no body, the velocity kept by release()
// included, goes into the definition here.
void Rigidbody2D::create() {
    b2BodyDef def;
    def.type = rl::toB2(type_);
    Vec2 position = transform().position().xy();
    float rotation = normalizeDegrees(transform().rotation());
    def.position = physics::toB2(position);
    def.angle = rotation * kDegToRad;
    def.linearVelocity = physics::toB2(velocity_);
    def.angularVelocity = angularVelocity_ * kDegToRad;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = hasFlag(constraints_, RigidbodyConstraints::FreezeRotation);
    def.enabled = simulated_;
    // Leads from the Box2D body back to this component, so the component must stay at the same
    // address while the body exists.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    body_ = world_->world_->CreateBody(&def);
    reach_ = -1;
    // Records the pose just given to the body, so record and body agree from the start.
    writtenPosition_ = position;
    writtenRotation_ = rotation;
    stamp_ = chainStamp(transform());
    depth_ = depthOf(transform());
    // The new body has no fixtures yet, so its mass must be worked out again once colliders are
    // attached.
    applyMass();
}

// Needs a live body, and must read the velocities before DestroyBody. Box2D destroys the body's
// fixtures and joints along with it, so pointers to those must be dropped beforehand.
void Rigidbody2D::release() {
    // The motion is kept for when the body comes back.
    velocity_ = fromB2(body_->GetLinearVelocity());
    angularVelocity_ = body_->GetAngularVelocity() * kRadToDeg;
    world_->world_->DestroyBody(body_);
    body_ = nullptr;
}

// Forgets the body without destroying it, unlike release(), and drops the world and the collider
// list too. The Box2D body, if there is one, must still be readable when this is called.
void Rigidbody2D::detachFromWorld() {
    if (body_) {
        velocity_ = fromB2(body_->GetLinearVelocity());
        angularVelocity_ = body_->GetAngularVelocity() * kRadToDeg;
    }
    world_ = nullptr;
    body_ = nullptr;
    colliders_.clear();
}

// Starts again from the collider densities each time, then lays mass_ over the result unless
// useAutoMass_ is set. The centre of mass stays where the densities put it; only mass and inertia
// are scaled.
void Rigidbody2D::applyMass() {
    if (!body_) return;
    if (body_->GetType() == b2_dynamicBody) {
        body_->ResetMassData();  // centre and inertia from the colliders' densities
        if (!useAutoMass_) {
            b2MassData data;
            body_->GetMassData(&data);  // inertia about the body origin
            float centre = b2Dot(data.center, data.center);
            float spin = data.I - data.mass * centre;  // about the centre of mass
            float scaled = data.mass > 0 ? spin * (mass_ / data.mass) : 0;
            data.mass = mass_;
            data.I = scaled + mass_ * centre;
            // Box2D wants a positive inertia about the centre once it subtracts it again.
            if (!(scaled > 0) || !(data.I - mass_ * centre > 0)) data.I = 0;
            body_->SetMassData(&data);
        }
    }
    // Outside the dynamic branch, so joints are also refreshed when a body has just turned
    // kinematic or static.
    if (world_) world_->refreshJointsOf(*this);
}

// ---- settings ---------------------------------------------------------------------------------

void Rigidbody2D::setBodyType(BodyType type) {
    // Must be worked out before type_ is overwritten. Setting Kinematic on a body that is already
    // kinematic keeps the velocity it has been given.
    const bool becomesKinematic = type == BodyType::Kinematic && type_ != BodyType::Kinematic;
    type_ = type;
    if (becomesKinematic) {
        // A body held by code keeps none of the motion it had falling: without this a car
        // made kinematic a step after it was built would drift down for ever.
        velocity_ = {};
        angularVelocity_ = 0;
    }
    if (!body_ || body_->GetType() == rl::toB2(type)) return;
    body_->SetType(rl::toB2(type));
    if (becomesKinematic) {
        body_->SetLinearVelocity(b2Vec2_zero);
        body_->SetAngularVelocity(0);
    }
    // SetType recomputes the mass from the densities, so a mass set by hand has to be applied
    // again.
    applyMass();
}

// Passing false always gives Dynamic, even for a body that was Static.
void Rigidbody2D::setKinematic(bool kinematic) {
    setBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

void Rigidbody2D::setMass(float kilograms) {
    if (refused(*this, isFinite(kilograms), "a non-finite mass")) return;
    if (refused(*this, !(kilograms <= 0), "a mass of 0 or less")) return;
    // Stored even while useAutoMass_ is on; it takes effect once that is switched off.
    mass_ = kilograms;
    applyMass();
}

void Rigidbody2D::setUseAutoMass(bool autoMass) {
    useAutoMass_ = autoMass;
    applyMass();
}

void Rigidbody2D::setGravityScale(float scale) {
    if (refused(*this, isFinite(scale), "a non-finite gravity scale")) return;
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // A sleeping body is not integrated and would ignore the new gravity. The drag setters
        // need no wake, since a body at rest has no motion to damp.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::setLinearDrag(float drag) {
    if (refused(*this, isFinite(drag), "a non-finite drag")) return;
    if (refused(*this, !(drag < 0), "a negative drag")) return;
    linearDrag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::setAngularDrag(float drag) {
    if (refused(*this, isFinite(drag), "a non-finite angular drag")) return;
    if (refused(*this, !(drag < 0), "a negative angular drag")) return;
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::setConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (!body_) return;
    bool fixed = hasFlag(constraints, RigidbodyConstraints::FreezeRotation);
    // Changing the flag also stops the spin in Box2D, so it is touched only when it really
    // differs.
    if (body_->IsFixedRotation() != fixed) {
        body_->SetFixedRotation(fixed);  // resets the mass data
        applyMass();
    }
    // Box2D can fix rotation but not a single axis, so the speed already built up along a frozen
    // axis is dropped here: (3, -2) with FreezePositionY becomes (3, 0).
    b2Vec2 v = body_->GetLinearVelocity();
    if (hasFlag(constraints, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (hasFlag(constraints, RigidbodyConstraints::FreezePositionY)) v.y = 0;
    body_->SetLinearVelocity(v);
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 velocity) {
    if (refused(*this, isFinite(velocity), "a non-finite velocity")) return;
    velocity_ = velocity;
    if (body_) {
        body_->SetLinearVelocity(physics::toB2(velocity));
        // SetLinearVelocity wakes a body only for a non-zero velocity; this wakes it for zero as
        // well.
        if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (refused(*this, isFinite(degreesPerSecond), "a non-finite angular velocity")) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) {
        body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
        if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    }
}

void Rigidbody2D::setSimulated(bool simulated) {
    simulated_ = simulated;
    // A disabled body stays in the world with its fixtures but neither moves nor collides, so
    // body_ remains valid.
    if (body_) body_->SetEnabled(simulated);
}

// The body's pose, not the transform's: after game code moves the transform, this gives the old
// place until the next fixed step teleports the body.
Vec2 Rigidbody2D::position() const {
    return body_ ? fromB2(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
    // Box2D's angle counts full turns, so a rolling body can read well beyond 360.
    return body_ ? body_->GetAngle() * kRadToDeg : transform().rotation();
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    return body_ ? fromB2(body_->GetWorldCenter()) : position();
}

// ---- forces -----------------------------------------------------------------------------------

void Rigidbody2D::addForce(Vec2 force, ForceMode mode) {
    if (refused(*this, isFinite(force), "a non-finite force")) return;
    // Without a body the push is lost, not saved for later.
    if (!body_) return;
    // A force acts over the length of a step, an impulse at once: on 2 kg, a force of 10 adds 0.1
    // m/s in a 0.02 s step, an impulse of 10 adds 5 m/s. Both wake the body.
    if (mode == ForceMode::Force)
        body_->ApplyForceToCenter(physics::toB2(force), true);
    else
        body_->ApplyLinearImpulseToCenter(physics::toB2(force), true);
}

void Rigidbody2D::addRelativeForce(Vec2 force, ForceMode mode) {
    if (refused(*this, isFinite(force), "a non-finite force")) return;
    if (!body_) return;
    // Only the rotation is applied, not the position: on a body turned by 90 degrees, (1, 0)
    // becomes (0, 1).
    addForce(fromB2(body_->GetWorldVector(physics::toB2(force))), mode);
}

// Away from the centre of mass the push also turns the body: (0, 10) applied 2 m to its right
// gives a torque of 20.
void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
    if (refused(*this, isFinite(force), "a non-finite force")) return;
    if (refused(*this, isFinite(worldPoint), "a non-finite position")) return;
    if (!body_) return;
    if (mode == ForceMode::Force)
        body_->ApplyForce(physics::toB2(force), physics::toB2(worldPoint), true);
    else
        body_->ApplyLinearImpulse(physics::toB2(force), physics::toB2(worldPoint), true);
}

// Torque goes to Box2D unconverted, in newton metres; only angles and angular velocities change
// units.
void Rigidbody2D::addTorque(float torque, ForceMode mode) {
    if (refused(*this, isFinite(torque), "a non-finite torque")) return;
    if (!body_) return;
    if (mode == ForceMode::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

// ---- registration ---------------------------------------------------------------------------

namespace {

const char* bodyTypeName(BodyType type) {
    switch (type) {
        case BodyType::Dynamic:
            return "Dynamic";
        case BodyType::Kinematic:
            return "Kinematic";
        case BodyType::Static:
            return "Static";
    }
    return "Dynamic";
}

// Compares with the names bodyTypeName() returns, case included, so what the property reads can be
// written back. A new body type must be added to this list as well. An unknown name is logged and
// changes nothing.
void setBodyTypeByName(Rigidbody2D& body, const std::string& name) {
    for (BodyType type : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static})
        if (name == bodyTypeName(type)) return body.setBodyType(type);
    log::error("Rigidbody2D on " + body.gameObject().path() + ": no body type \"" + name +
               "\" (Dynamic, Kinematic or Static)");
}

// Changes one flag and keeps the others: with 5 stored, clearing a flag of value 4 leaves 1.
void setFreeze(Rigidbody2D& body, RigidbodyConstraints flag, bool on) {
    int bits = static_cast<int>(body.constraints());
    bits = on ? (bits | static_cast<int>(flag)) : (bits & ~static_cast<int>(flag));
    body.setConstraints(static_cast<RigidbodyConstraints>(bits));
}

}  // namespace

void Rigidbody2D::bind(TypeRegistry& r) {
    using B = Rigidbody2D;
    // Shared by two property names, isKinematic and kinematic, which therefore read and write the
    // same state.
    auto kinematic = [](B& b) { return b.isKinematic(); };
    auto setKinematic = [](B& b, const bool& v) { b.setKinematic(v); };
    r.add<B, Component>("Rigidbody2D")
        .property<std::string>(
            "bodyType", [](B& b) { return std::string(bodyTypeName(b.bodyType())); },
            setBodyTypeByName)
        .property<bool>("isKinematic", kinematic, setKinematic)
        .property<bool>("kinematic", kinematic, setKinematic)
        .property<float>(
            "mass", [](B& b) { return b.mass(); }, [](B& b, const float& v) { b.setMass(v); })
        .property<bool>(
            "useAutoMass", [](B& b) { return b.useAutoMass(); },
            [](B& b, const bool& v) { b.setUseAutoMass(v); })
        .property<float>(
            "gravityScale", [](B& b) { return b.gravityScale(); },
            [](B& b, const float& v) { b.setGravityScale(v); })
        .property<float>(
            "linearDrag", [](B& b) { return b.linearDrag(); },
            [](B& b, const float& v) { b.setLinearDrag(v); })
        .property<float>(
            "angularDrag", [](B& b) { return b.angularDrag(); },
            [](B& b, const float& v) { b.setAngularDrag(v); })
        .property<int>(
            "constraints", [](B& b) { return static_cast<int>(b.constraints()); },
            [](B& b, const int& v) {
                // The cast below would accept any integer, so values beyond the three flags
                // combined are logged and dropped here.
                if (v < 0 || v > 7)
                    return log::error("Rigidbody2D on " + b.gameObject().path() +
                                      ": constraints are flags 0..7");
                b.setConstraints(static_cast<RigidbodyConstraints>(v));
            })
        .property<bool>(
            "freezePositionX",
            [](B& b) { return hasFlag(b.constraints(), RigidbodyConstraints::FreezePositionX); },
            [](B& b, const bool& v) { setFreeze(b, RigidbodyConstraints::FreezePositionX, v); })
        .property<bool>(
            "freezePositionY",
            [](B& b) { return hasFlag(b.constraints(), RigidbodyConstraints::FreezePositionY); },
            [](B& b, const bool& v) { setFreeze(b, RigidbodyConstraints::FreezePositionY, v); })
        .property<bool>(
            "freezeRotation",
            [](B& b) { return hasFlag(b.constraints(), RigidbodyConstraints::FreezeRotation); },
            [](B& b, const bool& v) { setFreeze(b, RigidbodyConstraints::FreezeRotation, v); })
        .property<Vec2>(
            "velocity", [](B& b) { return b.velocity(); },
            [](B& b, const Vec2& v) { b.setVelocity(v); })
        .property<float>(
            "angularVelocity", [](B& b) { return b.angularVelocity(); },
            [](B& b, const float& v) { b.setAngularVelocity(v); })
        .property<bool>(
            "simulated", [](B& b) { return b.simulated(); },
            [](B& b, const bool& v) { b.setSimulated(v); });
}

}  // namespace rl
