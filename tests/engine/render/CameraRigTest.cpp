#include "engine/render/CameraRig.h"

#include <cmath>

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
