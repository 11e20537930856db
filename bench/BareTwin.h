#pragma once
// A bare Box2D world copied from the game's own at one moment: every body with its pose,
// velocities, mass and drag, whether it sleeps; every fixture with its shape, material,
// filter and layer; every wheel joint with its anchors, spring, limits and motor. Stepped
// alone it is the reference a frame of the game is set beside: what Box2D costs for the
// very scene the game holds then, with nothing around it (no listener, no transforms).
// The game's layer matrix is kept by a contact filter that reads each fixture's layer, as
// a bare program with more layers than Box2D's 16 category bits would do.
#include <box2d/box2d.h>

#include <time.h>

#include <map>
#include <utility>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace rl::bench {

// CPU seconds of the calling thread: on a busy machine it counts our own work only.
inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class BareTwin {
  public:
    explicit BareTwin(const PhysicsWorld& physics)
        : world_(physics.nativeWorld().GetGravity()), filter_(physics) {
        const b2World& from = physics.nativeWorld();
        world_.SetAllowSleeping(from.GetAllowSleeping());
        world_.SetWarmStarting(from.GetWarmStarting());
        world_.SetContinuousPhysics(from.GetContinuousPhysics());
        world_.SetSubStepping(from.GetSubStepping());
        world_.SetContactFilter(&filter_);
        // Box2D lists the newest first: copied oldest first, the twin's lists come out in
        // the same order as the game's, and so do its islands and contacts.
        std::vector<const b2Body*> bodies;
        for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
        std::map<const b2Body*, b2Body*> copies;
        for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) copies[*it] = copyBody(**it);
        std::vector<const b2Joint*> joints;
        for (const b2Joint* j = from.GetJointList(); j; j = j->GetNext()) joints.push_back(j);
        for (auto it = joints.rbegin(); it != joints.rend(); ++it)
            if ((*it)->GetType() == e_wheelJoint)
                copyJoint(*static_cast<const b2WheelJoint*>(*it), copies);
    }
    BareTwin(const BareTwin&) = delete;
    BareTwin& operator=(const BareTwin&) = delete;

    // One step of 0.02 s, as the game's fixed step takes it.
    void step() { world_.Step(0.02f, 8, 3); }
    // CPU seconds over `steps` steps, going on from where the twin stands.
    double secondsFor(int steps) {
        const double started = threadSeconds();
        for (int i = 0; i < steps; ++i) step();
        return threadSeconds() - started;
    }
    int bodyCount() const { return world_.GetBodyCount(); }
    int proxyCount() const { return world_.GetProxyCount(); }
    int contactCount() const { return world_.GetContactCount(); }

  private:
    // Each twin fixture carries its collider's layer in its user data.
    class LayerFilter final : public b2ContactFilter {
      public:
        explicit LayerFilter(const PhysicsWorld& physics) : physics_(physics) {}
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
            if (!b2ContactFilter::ShouldCollide(a, b)) return false;
            const auto la = static_cast<int>(a->GetUserData().pointer);
            const auto lb = static_cast<int>(b->GetUserData().pointer);
            return physics_.layersCollide(la, lb);
        }

      private:
        const PhysicsWorld& physics_;
    };

    b2Body* copyBody(const b2Body& b) {
        b2BodyDef def;
        def.type = b.GetType();
        def.position = b.GetPosition();
        def.angle = b.GetAngle();
        def.linearVelocity = b.GetLinearVelocity();
        def.angularVelocity = b.GetAngularVelocity();
        def.linearDamping = b.GetLinearDamping();
        def.angularDamping = b.GetAngularDamping();
        def.allowSleep = b.IsSleepingAllowed();
        def.awake = b.IsAwake();
        def.fixedRotation = b.IsFixedRotation();
        def.bullet = b.IsBullet();
        def.enabled = b.IsEnabled();
        def.gravityScale = b.GetGravityScale();
        b2Body* body = world_.CreateBody(&def);
        std::vector<const b2Fixture*> fixtures;
        for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
        for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) copyFixture(**it, *body);
        if (def.type == b2_dynamicBody) {
            b2MassData mass;
            b.GetMassData(&mass);
            body->SetMassData(&mass);
        }
        // SetMassData wakes nothing, but creating fixtures may have: keep the game's state.
        body->SetAwake(def.awake);
        return body;
    }

    void copyFixture(const b2Fixture& f, b2Body& body) {
        b2FixtureDef def;
        def.friction = f.GetFriction();
        def.restitution = f.GetRestitution();
        def.restitutionThreshold = f.GetRestitutionThreshold();
        def.density = f.GetDensity();
        def.isSensor = f.IsSensor();
        def.filter = f.GetFilterData();
        // Box2D offers the user data and a joint's bodies through non-const getters only.
        auto& fixture = const_cast<b2Fixture&>(f);
        const auto* collider = reinterpret_cast<const Collider2D*>(fixture.GetUserData().pointer);
        def.userData.pointer =
            static_cast<std::uintptr_t>(collider ? collider->gameObject().layer() : 0);
        const b2Shape* shape = f.GetShape();
        switch (shape->GetType()) {
            case b2Shape::e_circle: {
                b2CircleShape circle = *static_cast<const b2CircleShape*>(shape);
                def.shape = &circle;
                body.CreateFixture(&def);
                break;
            }
            case b2Shape::e_polygon: {
                b2PolygonShape polygon = *static_cast<const b2PolygonShape*>(shape);
                def.shape = &polygon;
                body.CreateFixture(&def);
                break;
            }
            case b2Shape::e_edge: {
                b2EdgeShape edge = *static_cast<const b2EdgeShape*>(shape);
                def.shape = &edge;
                body.CreateFixture(&def);
                break;
            }
            case b2Shape::e_chain: {
                // A chain owns its points: made anew rather than copied.
                const auto& from = *static_cast<const b2ChainShape*>(shape);
                b2ChainShape chain;
                chain.CreateChain(from.m_vertices, from.m_count, from.m_prevVertex,
                                  from.m_nextVertex);
                def.shape = &chain;
                body.CreateFixture(&def);
                break;
            }
            default:
                break;
        }
    }

    void copyJoint(const b2WheelJoint& j, const std::map<const b2Body*, b2Body*>& copies) {
        b2WheelJointDef def;
        auto& joint = const_cast<b2WheelJoint&>(j);
        def.bodyA = copies.at(joint.GetBodyA());
        def.bodyB = copies.at(joint.GetBodyB());
        def.collideConnected = j.GetCollideConnected();
        def.localAnchorA = j.GetLocalAnchorA();
        def.localAnchorB = j.GetLocalAnchorB();
        def.localAxisA = j.GetLocalAxisA();
        def.enableLimit = j.IsLimitEnabled();
        def.lowerTranslation = j.GetLowerLimit();
        def.upperTranslation = j.GetUpperLimit();
        def.enableMotor = j.IsMotorEnabled();
        def.maxMotorTorque = j.GetMaxMotorTorque();
        def.motorSpeed = j.GetMotorSpeed();
        def.stiffness = j.GetStiffness();
        def.damping = j.GetDamping();
        world_.CreateJoint(&def);
    }

    b2World world_;
    LayerFilter filter_;
};

}  // namespace rl::bench
