#include "engine/render/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "tests/engine/render/RenderFixture.h"

namespace rl::test {
namespace {

class CameraRigTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        GameObject* camObject = object("Main Camera", {0, 0, -10});
        camObject->setTag("MainCamera");
        camera = camObject->addComponent<Camera>();
        car = object("Car", {0, 0, 0});
        rig = addRig("CameraRig", &car->transform());
    }
    CameraRig* addRig(const char* name, Transform* follow, Vec2 damping = {0, 0}) {
        Engine::BuildScope scope(engine);
        auto* r = object(name, {0, 0, 0})->addComponent<CameraRig>();
        r->follow = follow;
        r->lookAt = follow;
        r->setDamping(damping);
        return r;
    }
    Vec3 cameraAt() const { return camera->transform().position(); }

    Camera* camera = nullptr;
    GameObject* car = nullptr;
    CameraRig* rig = nullptr;
};

TEST_F(CameraRigTest, RigFollowsItsTargetWithOffsetAndPlacesTheMainCamera) {
    rig->offset = {3, 1};
    car->transform().setPosition({10, 2, 0});
    engine.frame(1.0f / 60);
    EXPECT_EQ(rig->transform().position(), (Vec3{13, 3, 0}));
    EXPECT_EQ(cameraAt(), (Vec3{13, 3, -10})) << "the camera keeps its own depth";
}

TEST_F(CameraRigTest, DampingClosesTheGapSmoothlyInGameTime) {
    rig->setDamping({0.5f, 0.5f});
    car->transform().setPosition({10, 0, 0});
    run(0.5f);
    EXPECT_NEAR(rig->transform().position().x, 10 * (1 - std::exp(-1.0f)), 0.05f);
    engine.time().setTimeScale(0);
    float held = rig->transform().position().x;
    run(1);
    EXPECT_FLOAT_EQ(rig->transform().position().x, held);
    engine.time().setTimeScale(1);
    run(5);
    EXPECT_NEAR(rig->transform().position().x, 10, 1e-3f);
}

TEST_F(CameraRigTest, ClearingTheFollowTargetStopsTheRig) {
    car->transform().setPosition({4, 0, 0});
    engine.frame(1.0f / 60);
    rig->follow = nullptr;
    car->transform().setPosition({40, 0, 0});
    run(1);
    EXPECT_EQ(rig->transform().position().x, 4);
    EXPECT_EQ(cameraAt().x, 4);
}

TEST_F(CameraRigTest, ADestroyedTargetReadsEmptyAndTheRigStays) {
    car->transform().setPosition({4, 0, 0});
    engine.frame(1.0f / 60);
    engine.destroy(car);
    run(0.5f);
    EXPECT_FALSE(rig->follow);
    EXPECT_EQ(cameraAt().x, 4);
}

TEST_F(CameraRigTest, ShowingASecondRigCutsTheViewToItAndHidingItCutsBack) {
    GameObject* egg = object("Egg", {-5, 8, 0});
    CameraRig* eggRig = addRig("CamEgg", &egg->transform());
    eggRig->gameObject().setActive(false);
    car->transform().setPosition({20, 0, 0});
    engine.frame(1.0f / 60);
    EXPECT_EQ(cameraAt().x, 20);

    rig->gameObject().setActive(false);  // the impact: main rig hidden, egg rig shown
    eggRig->gameObject().setActive(true);
    engine.frame(1.0f / 60);
    EXPECT_EQ(cameraAt(), (Vec3{-5, 8, -10}));
    EXPECT_EQ(render.activeRig(*camera), eggRig);

    rig->follow = nullptr;  // later: the main rig returns without a target
    rig->gameObject().setActive(true);
    eggRig->gameObject().setActive(false);
    engine.frame(1.0f / 60);
    EXPECT_EQ(cameraAt(), (Vec3{20, 0, -10}));
}

TEST_F(CameraRigTest, ARigShownLaterStartsOnItsTargetWithoutSweeping) {
    GameObject* egg = object("Egg", {0, 0, 0});
    CameraRig* eggRig = addRig("CamEgg", &egg->transform(), {0.15f, 0.15f});
    eggRig->offset = {0, 0.6f};
    eggRig->gameObject().setActive(false);  // waits near the start, as in the scene
    rig->setDamping({0.25f, 0.35f});
    run(1);
    car->transform().setPosition({300, 4, 0});
    egg->transform().setPosition({301, 5, 0});
    engine.frame(1.0f / 60);

    // The impact: the egg's rig takes over in the middle of a frame.
    rig->gameObject().setActive(false);
    eggRig->gameObject().setActive(true);
    EXPECT_EQ(eggRig->transform().position().xy(), (Vec2{301, 5.6f}));
    engine.frame(1.0f / 60);
    EXPECT_EQ(cameraAt(), (Vec3{301, 5.6f, -10})) << "the first frame shows the egg";
}

TEST_F(CameraRigTest, ANewTargetIsTakenAtOnceAndThenFollowedSmoothly) {
    rig->setDamping({0.25f, 0.35f});
    rig->offset = {0.9f, 1.2f};
    rig->follow = nullptr;
    run(0.5f);
    GameObject* other = object("Other", {12, 3, 0});
    rig->follow = &other->transform();  // as the run controller hands over the car
    engine.frame(1.0f / 60);
    EXPECT_EQ(cameraAt(), (Vec3{12.9f, 4.2f, -10}));
    other->transform().setPosition({22, 3, 0});
    engine.frame(1.0f / 60);
    EXPECT_GT(cameraAt().x, 12.9f);
    EXPECT_LT(cameraAt().x, 14) << "a move of the same target is followed, not cut to";
}

// Moves its object at a steady speed in physics steps, as a driven car moves.
class SteadyMover : public Behaviour {
  public:
    float speed = 0;  // world units per second
    void FixedUpdate() override {
        Vec3 at = transform().position();
        at.x += speed * engine().time().fixedDeltaTime();
        transform().setPosition(at);
    }
};

struct LeadCase {
    const char* name;
    friend void PrintTo(const LeadCase& c, std::ostream* os) { *os << c.name; }
    bool leadMotion;
    float speed;     // world units per second
    float expected;  // rig x minus target x, once settled
};

class CameraRigLead : public CameraRigTest, public ::testing::WithParamInterface<LeadCase> {
  protected:
    static void SetUpTestSuite() {
        CameraRigTest::SetUpTestSuite();
        if (!registry().has(typeid(SteadyMover))) registry().add<SteadyMover, Behaviour>("Mover");
    }
};

TEST_P(CameraRigLead, AtASteadySpeedTheViewSitsAtTheLookAheadOffset) {
    const LeadCase& c = GetParam();
    rig->setDamping({0.25f, 0.35f});
    rig->offset = {0.9f, 1.2f};
    rig->leadMotion = c.leadMotion;
    {
        Engine::BuildScope scope(engine);
        car->addComponent<SteadyMover>()->speed = c.speed;
    }
    run(4);  // frames of 1/60 s over physics steps of 0.02 s: some frames see no motion
    // The car moves in steps while the view glides, so the gap between them wavers by
    // up to one step's motion; on average it is the offset.
    float least = 1e9f, most = -1e9f, sum = 0;
    for (int i = 0; i < 60; ++i) {
        engine.frame(1.0f / 60);
        float ahead = cameraAt().x - car->transform().position().x;
        least = std::min(least, ahead);
        most = std::max(most, ahead);
        sum += ahead;
    }
    EXPECT_NEAR(sum / 60, c.expected, 0.03f);
    EXPECT_LE(most - least, c.speed * 0.02f + 0.01f);
    EXPECT_NEAR(cameraAt().y, 1.2f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, CameraRigLead,
    ::testing::Values(LeadCase{"LeadingAtRest", true, 0, 0.9f},
                      LeadCase{"LeadingAtCruise", true, 7, 0.9f},
                      LeadCase{"LeadingFast", true, 20, 0.9f},
                      // Without the lead the smoothing trails by about speed x damping.
                      LeadCase{"TrailingAtCruise", false, 7, 0.9f - 7 * (0.25f - 1.0f / 120)}),
    [](const ::testing::TestParamInfo<LeadCase>& c) { return std::string(c.param.name); });

TEST_F(CameraRigTest, HigherPriorityWinsOverTheLatestShown) {
    GameObject* egg = object("Egg", {-5, 8, 0});
    rig->priority = 20;
    CameraRig* eggRig = addRig("CamEgg", &egg->transform());
    engine.frame(1.0f / 60);
    EXPECT_EQ(render.activeRig(*camera), rig);
    eggRig->priority = 20;  // equal priority: the one shown later wins
    engine.frame(1.0f / 60);
    EXPECT_EQ(render.activeRig(*camera), eggRig);
    EXPECT_EQ(cameraAt().y, 8);
}

}  // namespace
}  // namespace rl::test
