// Bodies under gravity, forces, freezing and teleports.
#include <algorithm>
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace rl::test {
namespace {

std::vector<Vec2> flatPath(float from, float to, float spacing) {
    std::vector<Vec2> points;
    for (float x = from; x <= to + 1e-4f; x += spacing) points.push_back({x, 0});
    return points;
}

struct FloorCase {
    const char* name;
    friend void PrintTo(const FloorCase& c, std::ostream* os) { *os << c.name; }
    std::vector<Vec2> points;
};

class Landing : public PhysicsTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(Landing, BoxFallsFreelyThenRestsOnTheFloor) {
    floor("Floor", GetParam().points);
    Rigidbody2D* body = box("Box", {0.3f, 5});

    steps(25);  // half a second of free fall: y = y0 - g dt^2 n(n+1)/2 with Box2D's Euler steps
    float expected = 5 - 9.81f * kStep * kStep * 25 * 26 / 2;
    EXPECT_NEAR(body->transform().position().y, expected, 1e-3f);
    EXPECT_NEAR(body->velocity().y, -9.81f * 0.5f, 1e-3f);

    steps(150);
    // Half the box's height above the line, plus Box2D's polygon skin.
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body->velocity().y, 0, 1e-3f);
    EXPECT_NEAR(body->transform().position().x, 0.3f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Floors, Landing,
                         ::testing::Values(FloorCase{"TwoPointEdge", {{-10, 0}, {10, 0}}},
                                           FloorCase{"ChainLeftToRight", flatPath(-10, 10, 0.5f)},
                                           FloorCase{"ChainRightToLeft",
                                                     [] {
                                                         auto p = flatPath(-10, 10, 0.5f);
                                                         return std::vector<Vec2>(p.rbegin(),
                                                                                  p.rend());
                                                     }()}),
                         CaseName{});

TEST_F(PhysicsTest, ChainHoldsFromBelowToo) {
    floor("Ceiling", flatPath(-10, 10, 0.5f));
    Rigidbody2D* body = box("Box", {0, -3});
    body->setGravityScale(-1);  // falls upwards
    steps(150);
    EXPECT_NEAR(body->transform().position().y, -0.5f, 0.02f);
}

// A one-sided line holds on its left looking from point to point, and only there.
struct OneSidedCase {
    const char* name;
    friend void PrintTo(const OneSidedCase& c, std::ostream* os) { *os << c.name; }
    bool rightToLeft;  // the points run right to left
    bool mirrored;     // under a parent scaled -1 in x
    bool twoPoints;    // a single segment instead of a chain
    float startY;      // the box starts here and falls towards the line
    bool holds;
};

class OneSided : public PhysicsTest, public ::testing::WithParamInterface<OneSidedCase> {};

TEST_P(OneSided, HoldsOnItsLeftOnly) {
    const OneSidedCase& c = GetParam();
    std::vector<Vec2> points =
        c.twoPoints ? std::vector<Vec2>{{-10, 0}, {10, 0}} : flatPath(-10, 10, 0.5f);
    if (c.rightToLeft) std::reverse(points.begin(), points.end());
    GameObject* parent = engine.createObject("Ground");
    if (c.mirrored) parent->transform().setLocalScale({-1, 1, 1});
    floor("Line", points, &parent->transform())->setOneSided(true);
    Rigidbody2D* body = box("Box", {0.3f, c.startY});
    if (c.startY < 0) body->setGravityScale(-1);  // falls upwards
    steps(150);
    // How far the box got past the line, along its fall: -0.5 resting on it.
    float past = c.startY > 0 ? -body->transform().position().y : body->transform().position().y;
    if (c.holds)
        EXPECT_NEAR(past, -0.5f, 0.02f);
    else
        EXPECT_GT(past, 5.0f);  // fell straight through
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OneSided,
    ::testing::Values(OneSidedCase{"LeftToRightHoldsAbove", false, false, false, 3, true},
                      OneSidedCase{"LeftToRightLetsThroughFromBelow", false, false, false, -3,
                                   false},
                      OneSidedCase{"RightToLeftHoldsBelow", true, false, false, -3, true},
                      OneSidedCase{"RightToLeftLetsThroughFromAbove", true, false, false, 3, false},
                      OneSidedCase{"MirroredStillHoldsAbove", false, true, false, 3, true},
                      OneSidedCase{"SegmentHoldsAbove", false, false, true, 3, true},
                      OneSidedCase{"SegmentLetsThroughFromBelow", false, false, true, -3, false}),
    CaseName{});

TEST_F(PhysicsTest, KinematicBodyHoldsUntilMadeDynamic) {
    Rigidbody2D* body = box("Egg", {0, 5});
    body->setKinematic(true);
    steps(50);
    EXPECT_EQ(body->transform().position().y, 5);
    EXPECT_EQ(body->velocity().y, 0);

    body->setKinematic(false);
    EXPECT_EQ(body->bodyType(), BodyType::Dynamic);
    steps(10);
    EXPECT_LT(body->transform().position().y, 4.9f);
    EXPECT_LT(body->velocity().y, -1);
}

TEST_F(PhysicsTest, ABodyMadeKinematicWhileFallingStopsWhereItIs) {
    for (bool alive : {true, false}) {
        SCOPED_TRACE(alive ? "simulated body" : "body of an inactive object");
        Rigidbody2D* body = box(alive ? "Car" : "Parked", {0, 5});
        body->setAngularVelocity(90);
        steps(3);
        if (!alive) body->gameObject().setActive(false);  // the motion is kept for later
        body->setKinematic(true);
        if (!alive) body->gameObject().setActive(true);
        const Vec3 held = body->transform().position();
        steps(50);
        EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
        EXPECT_EQ(body->angularVelocity(), 0);
        EXPECT_EQ(body->transform().position(), held);

        body->setVelocity({1, 0});  // a kinematic body moves only as it is told
        steps(50);
        EXPECT_NEAR(body->transform().position().x, held.x + 1, 1e-4f);
        EXPECT_EQ(body->transform().position().y, held.y);
        body->gameObject().setActive(false);
    }
}

struct ForceCase {
    const char* name;
    friend void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }
    float mass;  // 0: let the density give it (a 2 x 2 box of density 1: 4 kg)
    Vec2 force;
    ForceMode mode;
    bool relative;  // in the body's axes; the body is turned by 90 degrees
    Vec2 velocityAfterOneSecond;
};

// Pushes once per physics step (or once only, for an impulse).
class Pusher : public Behaviour {
  public:
    Rigidbody2D* body = nullptr;
    ForceCase push{};
    void FixedUpdate() override {
        if (push.mode == ForceMode::Impulse && pushed_) return;
        pushed_ = true;
        if (push.relative)
            body->addRelativeForce(push.force, push.mode);
        else
            body->addForce(push.force, push.mode);
    }

  private:
    bool pushed_ = false;
};

class ForceOnMass : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceOnMass, VelocityFollowsForceOverMass) {
    const ForceCase& c = GetParam();
    Rigidbody2D* body = box("Body", {0, 0}, {2, 2});
    body->setGravityScale(0);
    if (c.mass > 0)
        body->setMass(c.mass);
    else
        body->setUseAutoMass(true);
    if (c.relative) body->transform().setRotation(90);
    auto* pusher = body->gameObject().addComponent<Pusher>();
    pusher->body = body;
    pusher->push = c;

    steps(1);  // the pusher starts at the end of this frame and pushes from the next step on
    ASSERT_EQ(body->velocity(), (Vec2{0, 0}));
    steps(50);
    EXPECT_NEAR(body->velocity().x, c.velocityAfterOneSecond.x, 1e-3f);
    EXPECT_NEAR(body->velocity().y, c.velocityAfterOneSecond.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForceOnMass,
    ::testing::Values(
        ForceCase{"OneKilogram", 1, {10, 0}, ForceMode::Force, false, {10, 0}},
        ForceCase{"MassOverridesDensity", 2.5f, {0, 5}, ForceMode::Force, false, {0, 2}},
        ForceCase{"Impulse", 0.5f, {1, -1}, ForceMode::Impulse, false, {2, -2}},
        ForceCase{"AutoMassFromDensity", 0, {8, 0}, ForceMode::Force, false, {2, 0}},
        ForceCase{"RelativeForceTurnsWithTheBody", 2, {4, 0}, ForceMode::Force, true, {0, 2}}),
    CaseName{});

struct FreezeCase {
    const char* name;
    friend void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }
    RigidbodyConstraints constraints;
    bool xHeld, yHeld, rotationHeld;
};

class Freezing : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(Freezing, FrozenMotionsStayPut) {
    const FreezeCase& c = GetParam();
    Rigidbody2D* body = box("Body", {1, 2});
    body->setVelocity({3, 0});
    body->setAngularVelocity(90);
    body->setConstraints(c.constraints);
    steps(50);

    Vec3 p = body->transform().position();
    float r = body->transform().rotation();
    if (c.xHeld) {
        EXPECT_EQ(p.x, 1);
        EXPECT_EQ(body->velocity().x, 0);
    } else {
        EXPECT_NEAR(p.x, 4, 0.01f);
    }
    if (c.yHeld) {
        EXPECT_EQ(p.y, 2);
        EXPECT_EQ(body->velocity().y, 0);
    } else {
        EXPECT_LT(p.y, -2);
    }
    if (c.rotationHeld)
        EXPECT_EQ(r, 0);
    else
        EXPECT_GT(r, 80);  // about 90 degrees, less the angular drag
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, Freezing,
    ::testing::Values(
        FreezeCase{"PositionX", RigidbodyConstraints::FreezePositionX, true, false, false},
        FreezeCase{"PositionY", RigidbodyConstraints::FreezePositionY, false, true, false},
        FreezeCase{"Rotation", RigidbodyConstraints::FreezeRotation, false, false, true},
        FreezeCase{"All", RigidbodyConstraints::FreezeAll, true, true, true}),
    CaseName{});

TEST_F(PhysicsTest, FrozenBodyStillTakesItsPlaceWhenTeleported) {
    Rigidbody2D* body = box("Body", {0, 0});
    body->setConstraints(RigidbodyConstraints::FreezeAll);
    steps(5);
    body->transform().setPosition({3, 4, 0});
    steps(5);
    EXPECT_EQ(body->transform().position().xy(), (Vec2{3, 4}));
    EXPECT_EQ(body->position(), (Vec2{3, 4}));
}

TEST_F(PhysicsTest, MovedTransformTeleportsItsBodyAndKeepsDepth) {
    Rigidbody2D* body = box("Box", {0, 0.5f});
    floor("Floor", {{-20, 0}, {20, 0}});
    steps(20);
    body->transform().setPosition({7, 3, 2.5f});
    body->transform().setRotation(30);
    steps(1);
    EXPECT_NEAR(body->position().x, 7, 1e-4f);
    EXPECT_NEAR(body->position().y, 3 - 9.81f * kStep * kStep, 1e-4f);
    EXPECT_NEAR(body->rotation(), 30, 1e-3f);
    EXPECT_EQ(body->transform().position().z, 2.5f);  // physics leaves depth alone
    steps(100);
    EXPECT_NEAR(body->transform().position().x, 7, 0.5f);  // it fell where it was put
    EXPECT_LT(body->transform().position().y, 1.0f);
}

TEST_F(PhysicsTest, StaticColliderFollowsItsMovedParent) {
    GameObject* segment = engine.createObject("Segment");
    floor("Floor", {{-20, 0}, {20, 0}}, &segment->transform());
    Rigidbody2D* body = box("Box", {0, 3});
    segment->transform().setPosition({0, -2, 0});  // the floor goes with its parent
    steps(150);
    EXPECT_NEAR(body->transform().position().y, -1.5f, 0.02f);
}

// A floor of one static body with a step on it, as the course carries its obstacles:
// moving the step later (after steps with nothing changed) rebuilds it at its new place.
TEST_F(PhysicsTest, ChildColliderOfAStaticBodyMovesWhenItsTransformDoes) {
    GameObject* segment = engine.createObject("Segment");
    segment->addComponent<Rigidbody2D>()->setBodyType(BodyType::Static);
    floor("Floor", {{-20, 0}, {20, 0}}, &segment->transform());
    GameObject* step = engine.createObject("Step", &segment->transform());
    step->transform().setLocalPosition({0, 0.5f, 0});
    step->addComponent<BoxCollider2D>()->setSize({2, 1});
    Rigidbody2D* first = box("First", {6, 3});
    steps(150);
    EXPECT_NEAR(first->transform().position().y, 0.5f, 0.02f) << "on the floor beside the step";
    step->transform().setLocalPosition({-6, 0.5f, 0});
    Rigidbody2D* second = box("Second", {-6, 3});
    steps(150);
    EXPECT_NEAR(second->transform().position().y, 1.5f, 0.02f) << "on the moved step";
}

TEST_F(PhysicsTest, ScalingAfterCreationResizesTheShape) {
    floor("Floor", {{-20, 0}, {20, 0}});
    Rigidbody2D* body = box("Debris", {0, 2});
    body->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    steps(150);
    EXPECT_NEAR(body->transform().position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsTest, ChildColliderIsBakedAtItsPlaceOnTheBody) {
    floor("Floor", {{-20, 0}, {20, 0}});
    GameObject* car = engine.createObject("Car");
    car->transform().setPosition({0, 3, 0});
    Rigidbody2D* body = car->addComponent<Rigidbody2D>();
    body->setConstraints(RigidbodyConstraints::FreezeRotation);
    GameObject* foot = engine.createObject("Foot", &car->transform());
    foot->transform().setLocalPosition({0, -1, 0});
    foot->transform().setLocalScale({2, 2, 1});
    foot->addComponent<BoxCollider2D>()->setSize({0.5f, 0.5f});  // 1 x 1 after the scale
    steps(150);
    // The foot's bottom rests on the floor: body y = 1 (foot offset) + 0.5 (half its height).
    EXPECT_NEAR(car->transform().position().y, 1.5f, 0.02f);
    EXPECT_EQ(body->gameObject().getComponentInChildren<BoxCollider2D>()->attachedRigidbody(),
              body);
}

}  // namespace
}  // namespace rl::test
