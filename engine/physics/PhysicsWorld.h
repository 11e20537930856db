#pragma once
// The scene's 2D physics, on Box2D: one world unit is one metre.
//
// Every fixed step, after the behaviours' FixedUpdate:
//   1. transforms that game code moved since the last step teleport their bodies;
//   2. the Box2D world steps;
//   3. the bodies' poses are written back to their transforms (x, y and rotation; z is
//      left alone);
//   4. contacts are dispatched: collision begin, collision continue (every pair that was
//      already touching before this step), collision end, trigger enter.
// Box2D reports contacts while it steps; they are collected there and dispatched only
// after the step, so behaviours may create, switch off or destroy things freely.
//
// Who hears what: both sides of a pair, each on the collider's object and, when different,
// on its body's object. A collision's normal points from the receiver towards the other
// side, its relativeVelocity is the other side's velocity less the receiver's at the
// contact point. A collider switched off, made inactive or destroyed hears nothing more;
// the other side still hears the end (unless the collider is freed before the next step).
// A pair touching through several Box2D contacts (a wheel on two chain segments) is one
// pair; its kind, collision or trigger, is fixed when it begins.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

class b2World;
class b2Body;

namespace rl {

class Collider2D;
class ContactTracker;
class Rigidbody2D;
class WheelJoint2D;

struct PhysicsWorldDef {
    Vec2 gravity{0, -9.81f};     // metres per second squared
    int velocityIterations = 8;  // solver passes over velocities per step
    int positionIterations = 3;  // solver passes over positions per step
};

class PhysicsWorld final : public EngineSystem {
  public:
    // Joins `engine` as a system (its fixed step) and as the service PhysicsWorld that
    // bodies, colliders and joints find through engine().service<PhysicsWorld>().
    // The world must be destroyed before its engine.
    explicit PhysicsWorld(Engine& engine, const PhysicsWorldDef& def = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void onFixedStep(float dt) override;

    Vec2 gravity() const;
    void setGravity(Vec2 gravity);

    // The layer collision matrix: every pair of layers (0..31) collides until told otherwise.
    void setLayersCollide(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;

    // Physics steps taken so far.
    std::int64_t stepCount() const { return steps_; }
    // Wall seconds spent inside Box2D's own step so far, for benchmarks to set our step
    // beside it.
    double nativeStepSeconds() const { return nativeStepSeconds_; }
    // Box2D bodies and joints in the world now (a collider without a rigid body has a
    // body of its own; one fixed body anchors joints without a connected body).
    int nativeBodyCount() const;
    int nativeJointCount() const;
    // Broad-phase entries (one per segment of a line, one per other shape) in the world now.
    int nativeProxyCount() const;
    // The Box2D world itself, read-only, for benchmarks that copy it into a bare one.
    const b2World& nativeWorld() const { return *world_; }
    Engine& engine() const { return engine_; }

  private:
    friend class Collider2D;
    friend class ContactTracker;
    friend class Rigidbody2D;
    friend class WheelJoint2D;
    class Filter;

    // Membership, called by the components as they come alive and go.
    void addBody(Rigidbody2D& body);
    void removeBody(Rigidbody2D& body);
    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider);
    void addJoint(WheelJoint2D& joint);
    void removeJoint(WheelJoint2D& joint);
    // Joints between `body` and another: released before the body goes, refreshed when
    // its mass changes.
    void releaseJointsOf(const Rigidbody2D& body);
    void refreshJointsOf(const Rigidbody2D& body);
    // Colliders on `body`'s object and below it that should now hang on another body.
    void reattachBelow(Rigidbody2D& body);
    bool collidersBelowMove(const Rigidbody2D& body) const;
    std::uint64_t nextSerial() { return ++serials_; }
    // Colliders with stretches of line not built yet.
    void streamStretches(Collider2D& collider);
    void stopStreaming(Collider2D& collider);
    void wakeStretches();

    void pushTransforms();
    void checkCollider(Collider2D& collider);
    void holdFrozenAxes();
    void restoreFrozenAxes();
    void writeBack();
    void sortBodies();

    Engine& engine_;
    PhysicsWorldDef def_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactTracker> contacts_;
    std::unique_ptr<Filter> filter_;
    b2Body* ground_ = nullptr;                 // what a joint without a connected body holds on to
    std::vector<Rigidbody2D*> bodies_;         // parents before children once sorted
    std::vector<Collider2D*> colliders_;       // in no order (removal swaps the last in)
    std::vector<Collider2D*> looseColliders_;  // those with a static body of their own
    std::vector<WheelJoint2D*> joints_;
    std::vector<Collider2D*> streaming_;        // with stretches waiting to be built
    bool stretchesMoved_ = false;               // look at the waiting stretches in the next step
    std::array<std::uint32_t, 32> layerMasks_;  // bit b of entry a: layers a and b collide
    bool bodiesUnsorted_ = false;
    std::uint64_t serials_ = 0;
    std::int64_t steps_ = 0;
    double nativeStepSeconds_ = 0;
};

}  // namespace rl
