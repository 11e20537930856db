#pragma once
// A bare Box2D world holding what the engine's physics holds at one moment: every rigid
// body with its pose, mass and drag, every collider's shape (the long floor lines whole, as
// chains), every wheel joint with its spring and motor. Stepped alone it is the reference
// a frame of the game is set beside: what Box2D costs for a like scene with nothing around it.
#include <box2d/box2d.h>

#include <time.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace rl::bench {

// CPU seconds of the calling thread: on a busy machine it counts our own work only.
inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class BareTwin {
  public:
    explicit BareTwin(Engine& engine) {
        ground_ = world_.CreateBody(&groundDef_);
        for (const auto& object : engine.objects()) {
            if (!object->activeInHierarchy()) continue;
            if (auto* rb = object->getComponent<Rigidbody2D>(); rb && rb->alive()) addBody(*rb);
        }
        for (const auto& object : engine.objects()) {
            if (!object->activeInHierarchy()) continue;
            for (const auto& c : object->components())
                if (auto* collider = dynamic_cast<const Collider2D*>(c.get());
                    collider && collider->enabled())
                    addShape(*collider);
        }
        for (auto& [rb, body] : bodies_) setMass(*rb, body);
        for (const auto& object : engine.objects())
            if (auto* joint = object->getComponent<WheelJoint2D>(); joint && joint->alive())
                addJoint(*joint);
        for (auto& [rb, body] : bodies_) start_.push_back({body, body->GetTransform()});
    }

    // CPU seconds per step over `steps` steps of 0.02 s from the moment it was made.
    double secondsPerStep(int steps) {
        for (const auto& [body, pose] : start_) {
            body->SetTransform(pose.p, pose.q.GetAngle());
            body->SetLinearVelocity({0, 0});
            body->SetAngularVelocity(0);
            body->SetAwake(true);
        }
        const double started = threadSeconds();
        for (int i = 0; i < steps; ++i) world_.Step(0.02f, 8, 3);
        return (threadSeconds() - started) / steps;
    }
    int fixtureCount() const { return fixtures_; }

  private:
    void addBody(const Rigidbody2D& rb) {
        b2BodyDef def;
        def.type = rb.bodyType() == BodyType::Dynamic     ? b2_dynamicBody
                   : rb.bodyType() == BodyType::Kinematic ? b2_kinematicBody
                                                          : b2_staticBody;
        Vec3 p = rb.transform().position();
        def.position = {p.x, p.y};
        def.angle = rb.transform().rotation() * kDegToRad;
        def.linearDamping = rb.linearDrag();
        def.angularDamping = rb.angularDrag();
        def.gravityScale = rb.gravityScale();
        bodies_[&rb] = world_.CreateBody(&def);
    }

    void setMass(const Rigidbody2D& rb, b2Body* body) {
        if (body->GetType() != b2_dynamicBody || rb.useAutoMass()) return;
        b2MassData data;
        body->GetMassData(&data);
        if (data.mass <= 0) return;
        float scale = rb.mass() / data.mass;
        data.I = (data.I - data.mass * b2Dot(data.center, data.center)) * scale +
                 rb.mass() * b2Dot(data.center, data.center);
        data.mass = rb.mass();
        body->SetMassData(&data);
    }

    b2Body* bodyOf(const Collider2D& c) {
        auto it = bodies_.find(c.attachedRigidbody());
        return it == bodies_.end() ? ground_ : it->second;
    }

    void addShape(const Collider2D& c) {
        b2Body* body = bodyOf(c);
        const Transform& t = c.transform();
        auto local = [&](Vec2 point) {
            Vec3 w = t.transformPoint({point.x + c.offset().x, point.y + c.offset().y, 0});
            return body->GetLocalPoint({w.x, w.y});
        };
        b2FixtureDef def;
        def.density = c.density();
        def.friction = c.friction();
        def.restitution = c.bounciness();
        def.isSensor = c.isTrigger();
        auto polygon = [&](const std::vector<Vec2>& points) {
            std::vector<b2Vec2> v;
            for (Vec2 p : points) v.push_back(local(p));
            if (v.size() < 3 || v.size() > b2_maxPolygonVertices) return;
            b2PolygonShape shape;
            shape.Set(v.data(), static_cast<int>(v.size()));
            def.shape = &shape;
            body->CreateFixture(&def);
            ++fixtures_;
        };
        if (auto* box = dynamic_cast<const BoxCollider2D*>(&c)) {
            Vec2 h = box->size() * 0.5f;
            polygon({{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
        } else if (auto* circle = dynamic_cast<const CircleCollider2D*>(&c)) {
            b2CircleShape shape;
            shape.m_p = local({0, 0});
            Vec3 scale = t.lossyScale();
            shape.m_radius = circle->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
            def.shape = &shape;
            body->CreateFixture(&def);
            ++fixtures_;
        } else if (auto* poly = dynamic_cast<const PolygonCollider2D*>(&c)) {
            polygon(poly->points());
        } else if (auto* edge = dynamic_cast<const EdgeCollider2D*>(&c)) {
            std::vector<b2Vec2> v;
            for (Vec2 p : edge->points()) v.push_back(local(p));
            if (v.size() < 2) return;
            const int n = static_cast<int>(v.size());
            b2ChainShape chain;
            chain.CreateChain(v.data(), n, v[0] + (v[0] - v[1]), v[n - 1] + (v[n - 1] - v[n - 2]));
            def.shape = &chain;
            body->CreateFixture(&def);
            fixtures_ += n - 1;
        }
    }

    void addJoint(const WheelJoint2D& joint) {
        auto* own = joint.gameObject().getComponent<Rigidbody2D>();
        auto a = bodies_.find(own), b = bodies_.find(joint.connectedBody());
        if (a == bodies_.end() || b == bodies_.end()) return;
        b2WheelJointDef def;
        b2Vec2 anchor = a->second->GetWorldPoint({joint.anchor().x, joint.anchor().y});
        float angle = joint.suspensionAngle() * kDegToRad;
        def.Initialize(a->second, b->second, anchor,
                       a->second->GetWorldVector({std::cos(angle), std::sin(angle)}));
        b2LinearStiffness(def.stiffness, def.damping, joint.suspensionFrequency(),
                          joint.suspensionDampingRatio(), a->second, b->second);
        def.enableMotor = joint.useMotor();
        def.motorSpeed = joint.motor().motorSpeed * kDegToRad;
        def.maxMotorTorque = joint.motor().maxMotorTorque;
        def.collideConnected = joint.enableCollision();
        world_.CreateJoint(&def);
    }

    b2World world_{{0, -9.81f}};
    b2BodyDef groundDef_;
    b2Body* ground_ = nullptr;
    std::map<const Rigidbody2D*, b2Body*> bodies_;
    std::vector<std::pair<b2Body*, b2Transform>> start_;
    int fixtures_ = 0;
};

}  // namespace rl::bench
