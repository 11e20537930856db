// A small car: a chassis box on two wheel joints, the wheels child objects with bodies.
#include <cmath>
#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"

namespace rl::test {
namespace {

constexpr float kWheelRadius = 0.4f;

class Car : public PhysicsTest {
  protected:
    Car() {
        std::vector<Vec2> ground;
        for (float x = -20; x <= 300; x += 1) ground.push_back({x, 0});
        floor("Ground", ground)->setFriction(1);

        // Built in one scope, as a scene is: the joints come before the wheels' bodies.
        Engine::BuildScope scope(engine);
        chassis = engine.createObject("Chassis");
        chassis->transform().setPosition({0, 1, 0});
        chassis->addComponent<BoxCollider2D>()->setSize({2, 0.5f});
        chassisBody = chassis->addComponent<Rigidbody2D>();
        chassisBody->setMass(4);
        for (float side : {-0.8f, 0.8f}) {
            auto* joint = chassis->addComponent<WheelJoint2D>();
            GameObject* wheel =
                engine.createObject(side < 0 ? "Rear" : "Front", &chassis->transform());
            wheel->transform().setLocalPosition({side, -0.5f, 0});
            auto* shape = wheel->addComponent<CircleCollider2D>();
            shape->setRadius(kWheelRadius);
            shape->setFriction(1);
            auto* body = wheel->addComponent<Rigidbody2D>();
            joint->setConnectedBody(body);
            joint->setAnchor({side, -0.5f});
            joints.push_back(joint);
            wheels.push_back(body);
        }
    }

    GameObject* chassis = nullptr;
    Rigidbody2D* chassisBody = nullptr;
    std::vector<WheelJoint2D*> joints;
    std::vector<Rigidbody2D*> wheels;
};

TEST_F(Car, JointsAreMadeOnceBothBodiesExist) {
    EXPECT_EQ(world.nativeJointCount(), 2);
    for (auto* j : joints) EXPECT_TRUE(j->alive());
    steps(50);  // settles on its springs, wheels on the ground
    EXPECT_NEAR(wheels[0]->transform().position().y, kWheelRadius, 0.03f);
    EXPECT_NEAR(chassis->transform().position().x, 0, 0.01f);  // no motor: it stands
}

TEST_F(Car, MotorDrivesTheWheelsAndTheCarAlong) {
    steps(25);
    for (auto* j : joints) j->setMotor({-360, 200});  // one turn a second, rolling right
    steps(100);
    EXPECT_NEAR(wheels[0]->angularVelocity(), -360, 20);
    EXPECT_NEAR(joints[0]->jointSpeed(), -360, 20);
    EXPECT_GT(chassis->transform().position().x, 3);  // 2.5 m a second once up to speed
    // The wheels are children: their transforms follow their bodies, not a stale parent.
    for (auto* w : wheels) {
        EXPECT_NEAR(w->transform().position().x, w->position().x, 1e-4f);
        EXPECT_NEAR(w->transform().position().y, w->position().y, 1e-4f);
    }
    const TypeInfo* type = registry().typeOf(*joints[0]);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(*type->field("motor.enabled")->get(joints[0]).as<bool>(), true);
    EXPECT_EQ(*type->field("motor.speed")->get(joints[0]).as<float>(), -360);
    EXPECT_EQ(*type->field("motor.torque")->get(joints[0]).as<float>(), 200);
}

struct ReleaseCase {
    const char* name;
    friend void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }
    std::function<void(WheelJoint2D&)> release;
    float minMetres, maxMetres;  // distance covered in the half second after release
};

class MotorRelease : public Car, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(MotorRelease, AfterTheDrive) {
    steps(25);
    for (auto* j : joints) j->setMotor({-360, 200});
    steps(100);
    float from = chassis->transform().position().x;
    for (auto* j : joints) GetParam().release(*j);
    steps(25);
    float covered = chassis->transform().position().x - from;
    EXPECT_GE(covered, GetParam().minMetres);
    EXPECT_LE(covered, GetParam().maxMetres);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MotorRelease,
    ::testing::Values(
        // Rolling freely the car coasts on at about 2.5 m/s.
        ReleaseCase{"MotorOffRollsFreely", [](WheelJoint2D& j) { j.setUseMotor(false); }, 1.0f,
                    2.0f},
        ReleaseCase{"MotorOffThroughTheRegistry",
                    [](WheelJoint2D& j) {
                        registry().typeOf(j)->field("motor.enabled")->set(&j, Value(false));
                    },
                    1.0f, 2.0f},
        // A motor held at speed 0 locks the wheels: the car skids to a stop.
        ReleaseCase{"ZeroSpeedBrakes",
                    [](WheelJoint2D& j) {
                        j.setMotor({0, 1000});
                    },
                    0.0f, 0.6f}),
    CaseName{});

TEST_F(Car, SwitchingTheCarOffAndOnRemakesItsJoints) {
    steps(10);
    int bodies = world.nativeBodyCount();
    chassis->setActive(false);
    EXPECT_EQ(world.nativeJointCount(), 0);
    EXPECT_EQ(world.nativeBodyCount(), bodies - 3);
    steps(10);
    chassis->setActive(true);
    EXPECT_EQ(world.nativeJointCount(), 2);
    EXPECT_EQ(world.nativeBodyCount(), bodies);
    for (auto* j : joints) j->setMotor({-360, 200});
    steps(100);
    EXPECT_GT(chassis->transform().position().x, 3);
}

TEST_F(Car, DestroyingTheCarReleasesJointsAndBodies) {
    steps(10);
    int bodies = world.nativeBodyCount();
    engine.destroy(chassis);
    steps(1);  // destroyed at the end of the frame
    EXPECT_EQ(world.nativeJointCount(), 0);
    EXPECT_EQ(world.nativeBodyCount(), bodies - 3);
    steps(10);
}

TEST_F(Car, LosingTheWheelReleasesItsJointForGood) {
    steps(10);
    engine.destroy(&wheels[1]->gameObject());
    steps(1);
    EXPECT_EQ(world.nativeJointCount(), 1);
    // A body coming later does not tie the orphaned joint to the world instead.
    box("Crate", {10, 5});
    EXPECT_EQ(world.nativeJointCount(), 1);
    EXPECT_FALSE(joints[1]->alive());
}

}  // namespace
}  // namespace rl::test
