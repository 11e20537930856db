// The demo car (a box chassis on two motor-driven wheel joints) on a hilly floor of
// 5,000 points, stepped at 50 Hz:
//   BareBox2D     - a Box2D world holding the same bodies, shapes and joints, stepped alone;
//   PhysicsWorld  - the same scene as engine objects, through our fixed step (push moved
//                   transforms, step, write poses back, dispatch contacts to behaviours).
// Target: PhysicsWorld at most 1.2 times BareBox2D per step. Our world builds the floor a
// stretch at a time near the car, the bare one whole; its broad phase is the bigger, so the
// ratio slightly understates what our step adds around Box2D.
// Every 500 steps the car is put back at the start, so both drive the same stretch.
// The counter x_check is the chassis' x after 8 s of driving from the start, untimed:
// the two figures agree when both worlds simulate the same car.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace {

constexpr int kFloorPoints = 5000;
constexpr float kStep = 0.02f;
constexpr int kStepsPerRun = 500;
constexpr int kCheckSteps = 400;  // before timing: where the car is after 8 s, as a check
constexpr float kChassisMass = 4, kWheelMass = 1, kWheelRadius = 0.4f;
constexpr float kMotorSpeed = -720, kMotorTorque = 300;  // degrees per second, N·m
constexpr float kStartX = 0;

float groundHeight(float x) {
    return 1.5f * std::sin(x * 0.05f) + 0.4f * std::sin(x * 0.23f);
}

std::vector<rl::Vec2> floorPoints() {
    std::vector<rl::Vec2> points;
    for (int i = 0; i < kFloorPoints; ++i) {
        float x = -50 + static_cast<float>(i);
        points.push_back({x, groundHeight(x)});
    }
    return points;
}

const float kWheelX[2] = {-0.8f, 0.8f};
float startHeight() {
    return groundHeight(kStartX) + 1.0f;
}

// ---- (a) the bare Box2D world ---------------------------------------------------------

struct BareCar {
    b2World world{{0, -9.81f}};
    b2Body* chassis = nullptr;
    b2Body* wheels[2] = {};

    static void setMass(b2Body* body, float mass) {
        b2MassData data;
        body->GetMassData(&data);
        float scale = mass / data.mass;
        data.I *= scale;  // the centre is at the origin for these shapes
        data.mass = mass;
        body->SetMassData(&data);
    }

    BareCar() {
        // The floor our edge collider makes, built whole: one chain each way.
        std::vector<b2Vec2> p;
        for (const rl::Vec2& v : floorPoints()) p.push_back({v.x, v.y});
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) std::reverse(p.begin(), p.end());
            int n = static_cast<int>(p.size());
            b2ChainShape chain;
            chain.CreateChain(p.data(), n, p[0] + (p[0] - p[1]), p[n - 1] + (p[n - 1] - p[n - 2]));
            b2FixtureDef f;
            f.shape = &chain;
            f.friction = 1;
            ground->CreateFixture(&f);
        }

        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.angularDamping = 0.05f;
        def.position = {kStartX, startHeight()};
        chassis = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(1, 0.25f);
        b2FixtureDef boxFixture;
        boxFixture.shape = &box;
        boxFixture.density = 1;
        boxFixture.friction = 0.4f;
        chassis->CreateFixture(&boxFixture);
        setMass(chassis, kChassisMass);

        for (int i = 0; i < 2; ++i) {
            def.position = {kStartX + kWheelX[i], startHeight() - 0.5f};
            wheels[i] = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = kWheelRadius;
            b2FixtureDef wheelFixture;
            wheelFixture.shape = &circle;
            wheelFixture.density = 1;
            wheelFixture.friction = 1;
            wheels[i]->CreateFixture(&wheelFixture);
            setMass(wheels[i], kWheelMass);

            b2WheelJointDef joint;
            joint.Initialize(chassis, wheels[i], wheels[i]->GetPosition(), {0, 1});
            b2LinearStiffness(joint.stiffness, joint.damping, 2.0f, 0.7f, chassis, wheels[i]);
            joint.enableMotor = true;
            joint.motorSpeed = kMotorSpeed * rl::kDegToRad;
            joint.maxMotorTorque = kMotorTorque;
            world.CreateJoint(&joint);
        }
    }

    void reset() {
        chassis->SetTransform({kStartX, startHeight()}, 0);
        for (int i = 0; i < 2; ++i)
            wheels[i]->SetTransform({kStartX + kWheelX[i], startHeight() - 0.5f}, 0);
        for (b2Body* b : {chassis, wheels[0], wheels[1]}) {
            b->SetLinearVelocity({0, 0});
            b->SetAngularVelocity(0);
        }
    }
};

void BareBox2D(benchmark::State& state) {
    BareCar car;
    for (int i = 0; i < kCheckSteps; ++i) car.world.Step(kStep, 8, 3);
    state.counters["x_check"] = car.chassis->GetPosition().x;
    car.reset();
    int step = 0;
    for (auto _ : state) {
        if (++step % kStepsPerRun == 0) car.reset();
        car.world.Step(kStep, 8, 3);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BareBox2D);

// ---- (b) the same car as engine objects ---------------------------------------------------

// The kind of listener the egg has: it hears every continuing contact of its object.
class StayCounter : public rl::Behaviour {
  public:
    long stays = 0;
    void OnCollisionStay2D(const rl::Collision2D&) override { ++stays; }
};

struct EngineCar {
    rl::Engine engine;
    rl::PhysicsWorld world{engine};
    rl::GameObject* chassis = nullptr;
    rl::GameObject* wheels[2] = {};
    StayCounter* counter = nullptr;

    EngineCar() {
        rl::log::setEcho(false);
        rl::GameObject* ground = engine.createObject("Ground");
        auto* edge = ground->addComponent<rl::EdgeCollider2D>();
        edge->setPoints(floorPoints());
        edge->setFriction(1);

        rl::Engine::BuildScope scope(engine);
        chassis = engine.createObject("Chassis");
        chassis->transform().setPosition({kStartX, startHeight(), 0});
        chassis->addComponent<rl::BoxCollider2D>()->setSize({2, 0.5f});
        chassis->addComponent<rl::Rigidbody2D>()->setMass(kChassisMass);
        for (int i = 0; i < 2; ++i) {
            auto* joint = chassis->addComponent<rl::WheelJoint2D>();
            wheels[i] = engine.createObject(i == 0 ? "Rear" : "Front", &chassis->transform());
            wheels[i]->transform().setLocalPosition({kWheelX[i], -0.5f, 0});
            auto* shape = wheels[i]->addComponent<rl::CircleCollider2D>();
            shape->setRadius(kWheelRadius);
            shape->setFriction(1);
            auto* body = wheels[i]->addComponent<rl::Rigidbody2D>();
            body->setMass(kWheelMass);
            joint->setConnectedBody(body);
            joint->setAnchor({kWheelX[i], -0.5f});
            joint->setMotor({kMotorSpeed, kMotorTorque});
        }
        counter = wheels[0]->addComponent<StayCounter>();
    }

    void reset() {
        chassis->transform().setPosition({kStartX, startHeight(), 0});
        chassis->transform().setRotation(0);
        for (int i = 0; i < 2; ++i) {
            wheels[i]->transform().setLocalPosition({kWheelX[i], -0.5f, 0});
            wheels[i]->transform().setLocalRotation(0);
        }
        for (rl::GameObject* o : {chassis, wheels[0], wheels[1]}) {
            auto* body = o->getComponent<rl::Rigidbody2D>();
            body->setVelocity({0, 0});
            body->setAngularVelocity(0);
        }
    }
};

void PhysicsWorld(benchmark::State& state) {
    EngineCar car;
    car.engine.frame(0);  // starts the listener
    for (int i = 0; i < kCheckSteps; ++i) car.world.onFixedStep(kStep);
    state.counters["x_check"] = car.chassis->transform().position().x;
    car.reset();
    int step = 0;
    for (auto _ : state) {
        if (++step % kStepsPerRun == 0) car.reset();
        car.world.onFixedStep(kStep);
    }
    state.counters["stays"] = static_cast<double>(car.counter->stays);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PhysicsWorld);

}  // namespace

BENCHMARK_MAIN();
