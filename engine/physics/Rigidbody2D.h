#pragma once
// A rigid body: puts its object (and the colliders on it and below it) under physics.
// Every setter acts on the simulated body at once. Until the object is built and active
// the values are only kept, and the body is made from them when it comes alive.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Box.h"

class b2Body;

namespace rl {

class Collider2D;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };

// Motions held still, as combinable bit flags.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class ForceMode {
    Force,    // newtons, acting for the next physics step only
    Impulse,  // newton-seconds, a change of momentum at once
};

class Rigidbody2D final : public Component {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType type);
    bool isKinematic() const { return type_ == BodyType::Kinematic; }
    // true: kinematic; false: dynamic. A body that becomes kinematic stops: it keeps no
    // velocity of its own until one is set.
    void setKinematic(bool kinematic);

    // Kilograms. Replaces the mass the colliders' densities add up to (their densities
    // still place the centre of mass and shape the rotational inertia), unless
    // useAutoMass is on.
    float mass() const { return mass_; }
    void setMass(float kilograms);
    bool useAutoMass() const { return useAutoMass_; }
    void setUseAutoMass(bool autoMass);

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    float linearDrag() const { return linearDrag_; }  // per second
    void setLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }  // per second
    void setAngularDrag(float drag);

    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);

    Vec2 velocity() const;  // world units per second
    void setVelocity(Vec2 velocity);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void setAngularVelocity(float degreesPerSecond);

    // A body that is not simulated stays where it is and touches nothing.
    bool simulated() const { return simulated_; }
    void setSimulated(bool simulated);

    // World position of the body's origin and its rotation in degrees.
    Vec2 position() const;
    float rotation() const;
    Vec2 worldCenterOfMass() const;

    // Forces in world axes, at the centre of mass. Ignored while the body is not alive.
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    // A force in the body's own axes.
    void addRelativeForce(Vec2 force, ForceMode mode = ForceMode::Force);
    // A force at a world point (it also turns the body).
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
    // Newton-metres (or N·m·s as an impulse), counter-clockwise.
    void addTorque(float torque, ForceMode mode = ForceMode::Force);

    // The body exists in the physics world (its object is built and active).
    bool alive() const { return body_ != nullptr; }

  private:
    friend class Collider2D;
    friend class PhysicsWorld;
    friend class WheelJoint2D;

    void onActiveChanged(bool active) override;
    void onDestroy() override;
    void create();
    void release();
    // After fixtures, type or mass changed: the mass we want, and the joints' springs.
    void applyMass();
    void applyFreezeRotation();
    void detachFromWorld();  // the world goes away first

    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1;
    bool useAutoMass_ = false;
    float gravityScale_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vec2 velocity_;
    float angularVelocity_ = 0;  // degrees per second
    bool simulated_ = true;

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;      // attached to this body
    std::uint64_t serial_ = 0;                // creation order, for stable sorting
    std::uint64_t stamp_ = 0;                 // transform chain stamp at our last look
    int depth_ = 0;                           // parents in the hierarchy
    Vec2 writtenPosition_;                    // the pose last written to / read from the transform
    float writtenRotation_ = 0;               // degrees
    Vec2 held_;                               // frozen coordinates during a step
    std::optional<physics::Box> wakeRegion_;  // what waiting stretches were last looked at for
    float reach_ = -1;  // how far its shapes reach from its origin; < 0 until worked out again
};

}  // namespace rl
