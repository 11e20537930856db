// The physics classes by name, as the scene loader and the driver reach them; refused
// numbers; the layer matrix.
#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace rl::test {
namespace {

// Creates physics components and sets and reads their fields by string name through the type
// registry, then steps the world to see whether the values act. Two table-driven suites run one
// test body over rows of data: one feeds non-finite or zero numbers to setters and expects the old
// value to survive, the other pairs up layers and watches whether a box lands. The remaining tests
// call the world and the colliders directly, with a step of NaN, a flat outline, a concave outline
// and a layer change under a resting box.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Returns null for an unknown name and for a type without a create function, such as the abstract
// Collider2D, so a caller has to check before using the result. EXPECT is used because gtest's
// ASSERT macros cannot sit in a function that returns a value.
Component* addByName(GameObject& object, const char* type) {
    const TypeInfo* info = registry().find(type);
    EXPECT_NE(info, nullptr) << type;
    return info && info->create ? info->create(object) : nullptr;
}

// A missing field fails the test and gives false; otherwise the result is whatever the field's own
// setter reports. The component's type must be registered, as the typeOf result is dereferenced
// straight away.
bool setField(Component& c, const char* field, const Value& value) {
    const FieldInfo* f = registry().typeOf(c)->field(field);
    EXPECT_NE(f, nullptr) << field;
    return f && f->set(&c, value);
}

// Unlike setField this does no check, so the field name must exist on the component's registered
// type.
Value getField(Component& c, const char* field) {
    return registry().typeOf(c)->field(field)->get(&c);
}

TEST(PhysicsTypes, ClassesAreRegisteredUnderTheirSceneNames) {
    // This test runs without the fixture, so it registers the types itself before looking them up.
    registerPhysicsTypes(registry());
    const TypeInfo* collider = registry().find("Collider2D");
    const TypeInfo* component = registry().find("Component");
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->create);  // abstract
    for (const char* name :
         {"BoxCollider2D", "CircleCollider2D", "PolygonCollider2D", "EdgeCollider2D"}) {
        // ASSERT rather than EXPECT, because the next lines dereference the same lookup.
        ASSERT_NE(registry().find(name), nullptr) << name;
        EXPECT_TRUE(registry().find(name)->isA(*collider)) << name;
        EXPECT_NE(registry().find(name)->field("enabled"), nullptr) << name;
        EXPECT_NE(registry().find(name)->field("trigger"), nullptr) << name;
    }
    for (const char* name : {"Rigidbody2D", "WheelJoint2D"}) {
        ASSERT_NE(registry().find(name), nullptr) << name;
        EXPECT_TRUE(registry().find(name)->isA(*component)) << name;
    }
}

TEST_F(PhysicsTest, SceneFieldsSetByNameTakeEffectWhenTheObjectIsBuilt) {
    // Declared outside the block because the checks below need it after the build scope has
    // closed.
    Component* body = nullptr;
    {
        // While this scope is open the new components stay out of the physics world, so fields can
        // be set in file order, shape before body. Closing the block is what builds them, which is
        // why the body count rises from 1 to 2 just after it.
        Engine::BuildScope scope(engine);
        GameObject* egg = engine.createObject("Egg");
        egg->transform().setPosition({0, 10, 0});
        // As a scene file lists them: {"type": "BoxCollider2D", "size": [2, 1]}, ...
        Component* shape = addByName(*egg, "BoxCollider2D");
        EXPECT_TRUE(setField(*shape, "size", Value(Vec2{2, 1})));
        EXPECT_TRUE(setField(*shape, "friction", Value(0.1f)));
        body = addByName(*egg, "Rigidbody2D");
        EXPECT_TRUE(setField(*body, "mass", Value(1.2f)));
        EXPECT_TRUE(setField(*body, "isKinematic", Value(true)));
        EXPECT_TRUE(setField(*body, "gravityScale", Value(0.5f)));
        EXPECT_EQ(world.nativeBodyCount(), 1);  // nothing in the world before the build
    }
    EXPECT_EQ(world.nativeBodyCount(), 2);
    auto* rb = static_cast<Rigidbody2D*>(body);
    steps(10);
    EXPECT_EQ(rb->transform().position().y, 10);  // kinematic: it waits

    // "kinematic" and "isKinematic" reach the same state: this writes through one name and the
    // next line reads through the other.
    EXPECT_TRUE(setField(*body, "kinematic", Value(false)));  // the driver's property
    EXPECT_EQ(*getField(*body, "isKinematic").as<bool>(), false);
    steps(50);
    // Velocity is updated before position, so step n moves the body by n * g * kStep * kStep and
    // 50 steps sum to 50 * 51 / 2 = 1275 such parts. With 50 steps to the second that is about
    // 2.502 m; the continuous formula gives 2.4525 m, which the 1e-3 tolerance would reject.
    float drop = 9.81f * 0.5f * kStep * kStep * 50 * 51 / 2;  // half gravity
    EXPECT_NEAR(rb->transform().position().y, 10 - drop, 1e-3f);
    EXPECT_NEAR(getField(*body, "velocity").as<Vec2>()->y, -9.81f * 0.5f, 1e-3f);
    EXPECT_EQ(*getField(*body, "mass").as<float>(), 1.2f);

    EXPECT_TRUE(setField(*body, "velocity", Value(Vec2{3, 0})));
    steps(1);
    EXPECT_NEAR(rb->velocity().x, 3, 1e-4f);
    // The constraints go in as a plain integer, and 7 must come out as FreezeAll; the body type
    // below goes in and out as a string.
    EXPECT_TRUE(setField(*body, "constraints", Value(7)));
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_TRUE(setField(*body, "bodyType", Value("Static")));
    EXPECT_EQ(*getField(*body, "bodyType").as<std::string>(), "Static");
}

// One row: which field of which component gets the bad value, and the error expected in the log.
// PrintTo is a friend so that gtest finds it by argument lookup and prints the row's name instead
// of its raw bytes.
struct RefusalCase {
    const char* name;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
    const char* type;
    const char* field;
    Value bad;
    const char* errorLine;
};

// Compares floats, Vec2s and lists of these, element by element. Other kinds give false even when
// equal, so a new row with, say, a bool field needs a branch here first.
bool sameValue(const Value& a, const Value& b) {
    if (auto* f = a.as<float>()) return b.as<float>() && *b.as<float>() == *f;
    if (auto* v = a.as<Vec2>()) return b.as<Vec2>() && *b.as<Vec2>() == *v;
    if (auto* l = a.as<ValueList>()) {
        auto* m = b.as<ValueList>();
        if (!m || m->size() != l->size()) return false;
        for (std::size_t i = 0; i < l->size(); ++i)
            if (!sameValue((*l)[i], (*m)[i])) return false;
        return true;
    }
    return false;
}

// Joins the physics fixture to the table, so each row starts with its own engine and world.
class Refusals : public PhysicsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, BadNumberIsRefusedWithOneErrorLine) {
    const RefusalCase& c = GetParam();
    GameObject* thing = engine.createObject("Thing");
    thing->addComponent<Rigidbody2D>()->setGravityScale(0);
    // The thing already has a Rigidbody2D, so rows for that type reuse it; the other types are
    // added beside it by name.
    Component* target = std::string(c.type) == "Rigidbody2D" ? thing->getComponent<Rigidbody2D>()
                                                             : addByName(*thing, c.type);
    ASSERT_NE(target, nullptr);
    // Stepping first means the bad value meets a component that has already been through the
    // simulation.
    steps(2);
    Value before = getField(*target, c.field);
    // The returned flag is ignored on purpose: refusal is judged by the single log line and the
    // unchanged value.
    setField(*target, c.field, c.bad);
    EXPECT_EQ(log::errorCount(c.errorLine), 1u) << log::lastError();
    EXPECT_TRUE(sameValue(getField(*target, c.field), before));
    steps(2);  // and the world carries on
    EXPECT_TRUE(isFinite(thing->transform().position()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(RefusalCase{"Mass", "Rigidbody2D", "mass", Value(kNaN),
                                  "Rigidbody2D on Thing: refused a non-finite mass"},
                      RefusalCase{"ZeroMass", "Rigidbody2D", "mass", Value(0.0f),
                                  "Rigidbody2D on Thing: refused a mass of 0 or less"},
                      RefusalCase{"GravityScale", "Rigidbody2D", "gravityScale", Value(kInf),
                                  "Rigidbody2D on Thing: refused a non-finite gravity scale"},
                      RefusalCase{"Velocity", "Rigidbody2D", "velocity", Value(Vec2{kNaN, 0}),
                                  "Rigidbody2D on Thing: refused a non-finite velocity"},
                      RefusalCase{"BoxSize", "BoxCollider2D", "size", Value(Vec2{kInf, 1}),
                                  "BoxCollider2D on Thing: refused a non-finite size"},
                      RefusalCase{"Radius", "CircleCollider2D", "radius", Value(kNaN),
                                  "CircleCollider2D on Thing: refused a non-finite radius"},
                      RefusalCase{"EdgePoint", "EdgeCollider2D", "points",
                                  Value(ValueList{Value(Vec2{0, 0}), Value(Vec2{kNaN, 1})}),
                                  "EdgeCollider2D on Thing: refused a non-finite point"},
                      RefusalCase{"MotorSpeed", "WheelJoint2D", "motorSpeed", Value(-kInf),
                                  "WheelJoint2D on Thing: refused a non-finite motor speed"}),
    CaseName{});

TEST_F(PhysicsTest, NonFiniteStepIsRefused) {
    Rigidbody2D* body = box("Box", {0, 5});
    // Called directly, bypassing the steps helper, to hand the world a step length of NaN. The
    // step must not be counted and the box must stay at its starting height.
    world.onFixedStep(kNaN);
    EXPECT_EQ(world.stepCount(), 0);
    EXPECT_EQ(body->transform().position().y, 5);
    EXPECT_EQ(log::errorCount("PhysicsWorld: refused a step of nan s"), 1u) << log::lastError();
}

TEST_F(PhysicsTest, DegenerateShapeMakesNoFixtureAndSaysSo) {
    GameObject* o = engine.createObject("Flat");
    // Three points on one line enclose no area. The component stays on its object but reports that
    // it is not in the world.
    o->addComponent<PolygonCollider2D>()->setPoints({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(
        log::errorCount("PolygonCollider2D on Flat: the outline has no area or crosses itself"), 1u)
        << log::lastError();
    EXPECT_FALSE(o->getComponent<PolygonCollider2D>()->inWorld());
}

TEST_F(PhysicsTest, ConcavePolygonHoldsWhatFallsIntoItsNotch) {
    // A U-shaped cup: a small box dropped into the notch rests on the notch floor.
    GameObject* cup = engine.createObject("Cup");
    // The notch runs from x = -1 to 1 with its floor at y = 1, so a box of half height 0.5 rests
    // at 1.5. If the outline were filled out to its convex hull, the box would stop on the rim at
    // 3.5 instead.
    cup->addComponent<PolygonCollider2D>()->setPoints(
        {{-3, 0}, {3, 0}, {3, 3}, {1, 3}, {1, 1}, {-1, 1}, {-1, 3}, {-3, 3}});
    Rigidbody2D* body = box("Box", {0, 5});
    steps(150);
    EXPECT_NEAR(body->transform().position().y, 1.5f, 0.03f);
    EXPECT_NEAR(body->transform().position().x, 0, 0.01f);
}

// One row: the layers of the box and the floor, and whether the box should come to rest on it.
struct LayerCase {
    const char* name;
    friend void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }
    int boxLayer, floorLayer;
    bool lands;
};

class Layers : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(Layers, MatrixDecidesWhoCollides) {
    // The pair is switched off as (8, 9) only; the row with the layers swapped and the (9, 8)
    // query at the end prove that the order does not matter.
    world.setLayersCollide(8, 9, false);
    EdgeCollider2D* edge = floor("Floor", {{-10, 0}, {10, 0}});
    // Both layers are set after the colliders exist, so the test also relies on a later layer
    // change being honoured.
    edge->gameObject().setLayer(GetParam().floorLayer);
    Rigidbody2D* body = box("Box", {0, 3});
    body->gameObject().setLayer(GetParam().boxLayer);
    steps(100);
    // A box that lands rests near 0.5, while one that passes through is many metres below 0 after
    // 100 steps, so the sign of y is enough to tell them apart.
    EXPECT_EQ(body->transform().position().y > 0, GetParam().lands);
    EXPECT_FALSE(world.layersCollide(9, 8));
}

INSTANTIATE_TEST_SUITE_P(Cases, Layers,
                         ::testing::Values(LayerCase{"Apart", 8, 9, false},
                                           LayerCase{"ApartTheOtherWay", 9, 8, false},
                                           LayerCase{"SameLayer", 8, 8, true},
                                           LayerCase{"Others", 7, 9, true}),
                         CaseName{});

TEST_F(PhysicsTest, MatrixChangeActsOnBodiesAlreadyResting) {
    floor("Floor", {{-10, 0}, {10, 0}})->gameObject().setLayer(3);
    Rigidbody2D* body = box("Box", {0, 0.5f});
    body->gameObject().setLayer(4);
    // Lets the box settle, so a contact with the floor already exists when the matrix changes.
    // Checking layers only when a contact first forms would leave the box resting there.
    steps(20);
    EXPECT_GT(body->transform().position().y, 0.4f);
    world.setLayersCollide(3, 4, false);
    // Free fall over 30 steps is about 1.8 m, which takes the box from 0.5 to roughly -1.3, well
    // past the limit below.
    steps(30);
    EXPECT_LT(body->transform().position().y, -0.5f);
}

}  // namespace
}  // namespace rl::test
