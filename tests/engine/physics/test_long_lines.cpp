// Long lines on static bodies are built a stretch at a time, near whatever moves: they must
// cost little and still hold everything, wherever it goes.
#include "tests/engine/physics/PhysicsFixture.h"

namespace rl::test {
namespace {

class LongLine : public PhysicsTest {
  protected:
    // A flat one-sided line of 1 m segments from x = 0 to x = `length`, under `parent`.
    EdgeCollider2D* longFloor(float length, Transform* parent = nullptr) {
        std::vector<Vec2> points;
        for (float x = 0; x <= length + 1e-3f; x += 1) points.push_back({x, 0});
        EdgeCollider2D* edge = floor("Floor", std::move(points), parent);
        edge->setOneSided(true);
        return edge;
    }
    float y(Rigidbody2D* body) const { return body->transform().position().y; }
};

TEST_F(LongLine, OnlyTheStretchesNearMovingBodiesAreBuilt) {
    longFloor(3000);
    Rigidbody2D* body = box("Box", {10, 3});
    steps(100);
    EXPECT_NEAR(y(body), 0.5f, 0.02f);
    // A stretch or two of 32 segments, not the 3,000 of the whole line.
    EXPECT_LT(world.nativeProxyCount(), 100);
}

TEST_F(LongLine, ABodySlidingAlongNeverFallsThrough) {
    EdgeCollider2D* line = longFloor(1000);
    line->setFriction(0);
    Rigidbody2D* body = box("Box", {2, 0.51f});
    body->gameObject().getComponent<BoxCollider2D>()->setFriction(0);
    body->setVelocity({25, 0});
    float lowest = 1;
    for (int i = 0; i < 150; ++i) {  // 3 s at 25 m/s: through a dozen stretches
        steps(1);
        lowest = std::min(lowest, y(body));
    }
    EXPECT_NEAR(body->transform().position().x, 2 + 25 * 3.0f, 0.5f);
    EXPECT_GT(lowest, 0.45f);
}

TEST_F(LongLine, ABodyPutFarAlongLandsOnIt) {
    longFloor(3000);
    Rigidbody2D* body = box("Box", {10, 0.6f});
    steps(20);
    body->transform().setPosition({2500, 3, 0});
    steps(100);
    EXPECT_NEAR(y(body), 0.5f, 0.02f);
}

TEST_F(LongLine, ALineMovedUnderARestingBodyHoldsIt) {
    GameObject* ground = engine.createObject("Ground");
    longFloor(3000, &ground->transform());
    Rigidbody2D* body = box("Box", {100, 0.6f});
    steps(50);
    ASSERT_NEAR(y(body), 0.5f, 0.02f);
    // Slide the whole line far along: a stretch that was never near the box comes under it.
    ground->transform().setPosition({-1500, 0, 0});
    body->setVelocity({0, -0.1f});  // awake, so that it would fall through a gap
    steps(50);
    EXPECT_NEAR(y(body), 0.5f, 0.02f);
}

}  // namespace
}  // namespace rl::test
