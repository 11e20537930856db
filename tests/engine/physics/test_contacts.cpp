// Contact dispatch: order, the continue rule, triggers, switching off, destroying.
#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

namespace rl::test {
namespace {

using Lines = std::vector<std::string>;

class Contacts : public PhysicsTest {
  protected:
    // A resting box X, a box Z resting further along, a box Y held high, a floating box W
    // without gravity, and a static trigger T in the air. Each box logs its contacts.
    void build() {
        floor("Floor", {{-50, 0}, {50, 0}});
        x = box("X", {0, 0.5f});
        z = box("Z", {10, 0.5f});
        y = box("Y", {-10, 20});
        y->setGravityScale(0);
        w = box("W", {20, 20});
        w->setGravityScale(0);
        for (Rigidbody2D* b : {x, y, z, w}) listen(b->gameObject());
        GameObject* t = engine.createObject("T");
        t->transform().setPosition({30, 5, 0});
        t->addComponent<BoxCollider2D>()->setTrigger(true);
    }
    void place(Rigidbody2D* body, Vec2 p) {
        body->transform().setPosition({p.x, p.y, 0});
        body->setVelocity({0, 0});
    }
    Rigidbody2D *x = nullptr, *y = nullptr, *z = nullptr, *w = nullptr;
};

TEST_F(Contacts, OneStepDispatchesBeginsThenContinuesThenEndsThenTriggers) {
    build();
    steps(3);
    EXPECT_EQ(at(1), (Lines{"X:begin:Floor", "Z:begin:Floor"}));
    EXPECT_EQ(at(2), (Lines{"X:stay:Floor", "Z:stay:Floor"}));

    place(y, {-10, 0.5f});  // lands at once
    place(z, {10, 30});     // leaves
    place(w, {30, 5});      // into the trigger
    steps(1);
    EXPECT_EQ(at(4), (Lines{"Y:begin:Floor", "X:stay:Floor", "Z:end:Floor", "W:trigger:T"}));
}

TEST_F(Contacts, ContinueComesOncePerStepFromTheStepAfterTheBegin) {
    build();
    place(y, {-10, 0.5f});
    steps(4);
    auto forY = [&](std::int64_t step) {
        Lines mine;
        for (const auto& line : at(step))
            if (line.rfind("Y:", 0) == 0) mine.push_back(line);
        return mine;
    };
    EXPECT_EQ(forY(1), (Lines{"Y:begin:Floor"}));
    for (int step = 2; step <= 4; ++step) EXPECT_EQ(forY(step), (Lines{"Y:stay:Floor"})) << step;
}

TEST_F(Contacts, OneStepTouchHasNoContinue) {
    build();
    steps(1);
    place(y, {-10, 0.5f});
    steps(1);  // step 2: touches
    place(y, {-10, 20});
    steps(2);  // step 3: parts
    Lines all;
    for (const auto& line : lines)
        if (line.rfind("Y:", 0) == 0) all.push_back(line);
    EXPECT_EQ(all, (Lines{"Y:begin:Floor@2", "Y:end:Floor@3"}));
}

TEST_F(PhysicsTest, TriggerEnterReachesTheColliderObjectItsBodyObjectAndTheTrigger) {
    // A car body with its solid shape on a child object drives through a coin.
    GameObject* car = engine.createObject("Car");
    auto* body = car->addComponent<Rigidbody2D>();
    body->setGravityScale(0);
    GameObject* shell = engine.createObject("Shell", &car->transform());
    shell->addComponent<BoxCollider2D>();
    GameObject* coin = engine.createObject("Coin");
    coin->transform().setPosition({3, 0, 0});
    coin->addComponent<CircleCollider2D>()->setTrigger(true);
    for (GameObject* o : {car, shell, coin}) listen(*o);

    body->setVelocity({5, 0});
    steps(100);  // through the coin and well past it

    std::vector<std::string> seen;
    for (const auto& line : lines) seen.push_back(line.substr(0, line.find('@')));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (Lines{"Car:trigger:Coin", "Coin:trigger:Shell", "Shell:trigger:Coin"}));
}

TEST_F(PhysicsTest, CollisionNamesBothSidesFromTheReceiversView) {
    GameObject* car = engine.createObject("Car");
    auto* body = car->addComponent<Rigidbody2D>();
    body->setGravityScale(0);
    GameObject* shell = engine.createObject("Shell", &car->transform());
    auto* shellShape = shell->addComponent<BoxCollider2D>();
    GameObject* wall = engine.createObject("Wall");
    wall->transform().setPosition({3, 0, 0});
    auto* wallShape = wall->addComponent<BoxCollider2D>();
    ContactLog* wallLog = listen(*wall);
    ContactLog* carLog = listen(*car);

    body->setVelocity({4, 0});
    for (int i = 0; i < 60 && wallLog->collisions.empty(); ++i) steps(1);
    ASSERT_FALSE(wallLog->collisions.empty());
    const Collision2D& atWall = wallLog->collisions.front();
    EXPECT_EQ(atWall.collider, shellShape);
    EXPECT_EQ(atWall.otherCollider, wallShape);
    EXPECT_EQ(atWall.gameObject, car);                 // the other side's body object
    EXPECT_NEAR(atWall.normal.x, -1, 1e-4f);           // from the wall towards the car
    EXPECT_NEAR(atWall.relativeVelocity.x, 4, 0.01f);  // the car's velocity less the wall's
    EXPECT_NEAR(atWall.point.x, 2.5f, 0.02f);

    ASSERT_FALSE(carLog->collisions.empty());
    const Collision2D& atCar = carLog->collisions.front();
    EXPECT_EQ(atCar.collider, wallShape);
    EXPECT_EQ(atCar.gameObject, wall);  // no body: the collider's own object
    EXPECT_NEAR(atCar.normal.x, 1, 1e-4f);
    EXPECT_NEAR(atCar.relativeVelocity.x, -4, 0.01f);
}

TEST_F(Contacts, ColliderSwitchedOffGetsNoMoreContacts) {
    build();
    listen(*engine.findObject("Floor"));
    steps(3);
    x->gameObject().getComponent<BoxCollider2D>()->setEnabled(false);
    steps(1);
    // The floor still hears that X left; X itself hears nothing more.
    EXPECT_EQ(at(4), (Lines{"Floor:stay:Z", "Z:stay:Floor", "Floor:end:X"}));
    std::size_t seen = lines.size();
    steps(30);
    for (std::size_t i = seen; i < lines.size(); ++i)
        EXPECT_NE(lines[i].rfind("X:", 0), 0u) << lines[i];
    EXPECT_LT(x->transform().position().y, -1);  // nothing holds it up any more
}

TEST_F(Contacts, ColliderSwitchedOffDuringStepsHasItsLinesOnlyUpToThen) {
    build();
    steps(2);
    x->gameObject().getComponent<BoxCollider2D>()->setEnabled(false);
    steps(5);
    Lines mine;
    for (const auto& line : lines)
        if (line.rfind("X:", 0) == 0) mine.push_back(line);
    EXPECT_EQ(mine, (Lines{"X:begin:Floor@1", "X:stay:Floor@2"}));
}

TEST_F(PhysicsTest, TriggerSwitchedOffBecomesSolidAtOnce) {
    GameObject* shelf = engine.createObject("Shelf");
    auto* shape = shelf->addComponent<BoxCollider2D>();
    shape->setSize({10, 1});
    shape->setTrigger(true);
    Rigidbody2D* body = box("Box", {0, 5});
    steps(25);  // still falling towards the shelf
    shape->setTrigger(false);
    steps(150);
    EXPECT_NEAR(body->transform().position().y, 1.0f, 0.03f);  // rests on the shelf top
}

TEST_F(PhysicsTest, TriggerLetsBodiesThrough) {
    GameObject* shelf = engine.createObject("Shelf");
    auto* shape = shelf->addComponent<BoxCollider2D>();
    shape->setSize({10, 1});
    shape->setTrigger(true);
    Rigidbody2D* body = box("Box", {0, 5});
    steps(150);
    EXPECT_LT(body->transform().position().y, -10);
}

// On its first collision it destroys the other side's object and switches off the
// collider `alsoOff`.
class Wrecker : public Behaviour {
  public:
    Collider2D* alsoOff = nullptr;
    int calls = 0;  // collision begins heard
    void OnCollisionEnter2D(const Collision2D& c) override {
        if (calls++ > 0) return;
        engine().destroy(c.gameObject);
        alsoOff->setEnabled(false);
    }
};

TEST_F(Contacts, DestroyingAndSwitchingOffDuringDispatchIsSafe) {
    floor("Floor", {{-50, 0}, {50, 0}});
    GameObject* floorObject = engine.findObject("Floor");
    auto* wrecker = floorObject->addComponent<Wrecker>();
    Rigidbody2D* a = box("A", {0, 0.5f});
    Rigidbody2D* b = box("B", {5, 0.5f});
    Rigidbody2D* c = box("C", {10, 0.5f});
    wrecker->alsoOff = c->gameObject().getComponent<BoxCollider2D>();
    for (Rigidbody2D* r : {a, b, c}) listen(r->gameObject());
    int bodiesBefore = world.nativeBodyCount();

    steps(1);
    // The floor hears of A first and wrecks it, switching C off: A and C hear nothing; the
    // floor still hears of all three touches of this step.
    EXPECT_EQ(at(1), (Lines{"B:begin:Floor"}));
    EXPECT_EQ(wrecker->calls, 3);
    EXPECT_EQ(engine.findObject("A"), nullptr);
    steps(30);
    EXPECT_EQ(world.nativeBodyCount(), bodiesBefore - 1);  // A's body went with A
    EXPECT_LT(c->transform().position().y, -1);            // C has no shape any more
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
    for (const auto& line : lines) EXPECT_EQ(line.rfind("C:", 0), std::string::npos) << line;
    EXPECT_EQ(wrecker->calls, 3);
}

class FloorWrecker : public Behaviour {
  public:
    GameObject* target = nullptr;
    void OnCollisionEnter2D(const Collision2D&) override { engine().destroy(target); }
};

TEST_F(Contacts, DestroyingTheOtherSideMidDispatchStillTellsTheRest) {
    floor("Floor", {{-50, 0}, {50, 0}});
    Rigidbody2D* a = box("A", {0, 0.5f});
    Rigidbody2D* b = box("B", {5, 0.5f});
    a->gameObject().addComponent<FloorWrecker>()->target = engine.findObject("Floor");
    listen(a->gameObject());
    listen(b->gameObject());
    steps(1);
    EXPECT_EQ(at(1), (Lines{"A:begin:Floor", "B:begin:Floor"}));
    steps(30);  // the floor is gone: both fall, and the ends of a freed floor go unheard
    EXPECT_LT(a->transform().position().y, -1);
    EXPECT_EQ(at(2), Lines{});
}

}  // namespace
}  // namespace rl::test
