// Parallax layers, the cloud spawner and the screen fitting, on objects built in code.
#include <gtest/gtest.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameTypes.h"
#include "game/scenery/Parallax.h"
#include "game/scenery/ScreenFit.h"

namespace game {
namespace {

class Scenery : public ::testing::Test {
  protected:
    void SetUp() override {
        rl::log::setEcho(false);
        rl::log::reset();
        // The cloud test names its components by type in JSON, so the types have to be in the
        // registry before that scene is parsed and loaded.
        rl::registerCoreTypes(rl::registry());
        rl::registerRenderTypes(rl::registry());
        registerGameTypes(rl::registry());
    }

    // A box sprite of the given size in world units.
    const rl::Sprite* box(float w, float h) {
        rl::SpriteDef def;
        def.size = {w, h};
        // Each sprite is held through its own unique_ptr, so the pointers handed out by box() stay
        // valid when the vector grows and moves its elements.
        sprites.push_back(std::make_unique<rl::Sprite>("box", def));
        return sprites.back().get();
    }
    rl::GameObject* spriteObject(const char* name, const rl::Sprite* sprite) {
        rl::GameObject* o = engine.createObject(name);
        o->addComponent<rl::SpriteRenderer>()->setSprite(sprite);
        return o;
    }

    rl::Engine engine;
    rl::RenderSystem render{engine};
    rl::TweenSystem tweens{engine};
    std::vector<std::unique_ptr<rl::Sprite>> sprites;
};

TEST_F(Scenery, ParallaxLayerFollowsItsShareAndStepsByItsWidth) {
    rl::GameObject* camera = engine.createObject("Camera");
    rl::GameObject* layer = spriteObject("Layer", box(20, 4));
    auto* parallax = layer->addComponent<ParallaxBG>();
    parallax->cameraPlayer = camera;
    parallax->speedParallax = 0.5f;
    // The first frame runs with the camera still at 0, so the layer takes its width and its anchor
    // before anything has moved.
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(parallax->length, 20);

    struct Step {
        float cameraX, wantLayerX, wantAnchor;
    };
    // Past x 20 the camera's share (temp) is above 10: the anchor steps to 20, which
    // shows in the layer's position from the next frame.
    const Step steps[] = {{8, 4, 0}, {20, 10, 0}, {21, 10.5f, 20}, {22, 31, 20}};
    // At camera 20 the share is exactly 10, half of the width, and the anchor stays: only a value
    // above that steps it. At 21 the layer is placed at 0 + 10.5 with the old anchor, and then the
    // anchor moves to 20. At 22 the layer jumps to 20 + 11 = 31.
    for (const Step& s : steps) {
        camera->transform().setPosition({s.cameraX, 0, 0});
        engine.frame(0.02f);
        EXPECT_FLOAT_EQ(layer->transform().position().x, s.wantLayerX) << "camera " << s.cameraX;
        EXPECT_FLOAT_EQ(parallax->startPos, s.wantAnchor) << "camera " << s.cameraX;
    }
}

TEST_F(Scenery, LayerFixedOnScreenWalksItsAnchorHomeOneWidthAFrame) {
    rl::GameObject* camera = engine.createObject("Camera");
    rl::GameObject* layer = spriteObject("Layer", box(10, 4));
    layer->transform().setPosition({32, 0, 0});
    auto* parallax = layer->addComponent<ParallaxBG>();
    parallax->cameraPlayer = camera;
    // With a share of 1 the layer moves exactly as the camera does, so camera movement never
    // brings the anchor nearer; only the steps of one width can.
    parallax->speedParallax = 1;
    std::vector<float> anchors;
    for (int i = 0; i < 6; ++i) {
        engine.frame(0.02f);
        anchors.push_back(parallax->startPos);
    }
    // Starting at 32, one width of 10 goes per frame, the first frame included: 22, 12, 2. There
    // it rests, because another step to -8 would take it farther from the camera at 0 than it is
    // now.
    EXPECT_EQ(anchors, (std::vector<float>{22, 12, 2, 2, 2, 2}));
}

TEST_F(Scenery, ParallaxLayerStandsWhereTheViewOfItsOwnFrameWantsIt) {
    // The camera is driven by rigs, as in the game: one following the car, and a closer
    // one that cuts the view to the egg at the impact. On every frame, the cut's included,
    // the layer stands at its share of the camera position that frame shows. The layer is
    // made first, as the backdrops come before the cameras in the scene.
    rl::GameObject* layer = spriteObject("Layer", box(400, 4));
    // The sprite is 400 wide, so with the camera never past 40 the anchor does not step and the
    // layer's x stays plainly half of the camera's.
    auto* parallax = layer->addComponent<ParallaxBG>();
    parallax->speedParallax = 0.5f;
    rl::GameObject* camera = engine.createObject("Camera");
    parallax->cameraPlayer = camera;
    auto* view = camera->addComponent<rl::Camera>();
    view->setMainFlag(true);
    rl::GameObject* car = engine.createObject("Car");
    rl::GameObject* egg = engine.createObject("Egg");
    egg->transform().setPosition({40, 0, 0});
    auto rig = [&](const char* name, rl::GameObject* target, int priority) {
        rl::GameObject* o = engine.createObject(name);
        auto* r = o->addComponent<rl::CameraRig>();
        r->camera = view;
        r->follow = &target->transform();
        r->priority = priority;
        // Without damping the camera reaches its target within the same frame, which is what
        // allows exact positions to be expected below.
        r->setDamping({0, 0});
        return o;
    };
    rig("CarRig", car, 10);
    rl::GameObject* eggRig = rig("EggRig", egg, 20);
    // The egg's rig has the higher priority and would take the view at once, so it stays inactive
    // until the step that cuts to it.
    eggRig->setActive(false);
    engine.frame(0.02f);

    struct Step {
        const char* what;
        float carX;
        bool cut;
        float wantCameraX;
    };
    const Step steps[] = {{"driving", 2, false, 2},
                          {"driving on", 5, false, 5},
                          {"the impact's cut", 6, true, 40},
                          {"on the egg", 7, true, 40}};
    for (const Step& s : steps) {
        car->transform().setPosition({s.carX, 0, 0});
        // The rig stays active after the cut, so the car moving on to 7 in the last step no longer
        // moves the camera. The layer has to be at 40 * 0.5 = 20 in the very frame of the cut, not
        // one frame behind.
        if (s.cut) eggRig->setActive(true);
        engine.frame(0.02f);
        EXPECT_FLOAT_EQ(camera->transform().position().x, s.wantCameraX) << s.what;
        EXPECT_FLOAT_EQ(layer->transform().position().x, s.wantCameraX * 0.5f) << s.what;
    }
}

TEST_F(Scenery, CloudsComeEveryThreeSecondsLiveTwentyFiveAndNeverExceedNine) {
    auto cloudScene = rl::parseScene(R"({
        "assets": {"Puff": {"kind": "sprite", "shape": "circle", "size": [2, 1]}},
        "templates": {"Cloud": {"name": "Cloud", "components": [{"type": "SpriteRenderer", "sprite": "Puff"}]}},
        "objects": [{"name": "Spawner", "position": [5, 2, 0], "components": [
            {"type": "CloudsCreater", "clouds": ["Cloud"], "cloudsLayer": [-7, -3]}]}]})",
                                     "clouds.json");
    ASSERT_TRUE(cloudScene) << cloudScene.error.what();
    engine.addScene(0, cloudScene.scene);
    engine.loadSceneNow(0);
    rl::GameObject* spawner = engine.findObject("Spawner");
    ASSERT_TRUE(spawner);
    engine.frame(0.02f);
    ASSERT_EQ(spawner->transform().childCount(), 1) << "the first frame creates a cloud";
    const rl::Vec3 first = spawner->transform().child(0)->position();
    EXPECT_GE(first.x, 12);
    EXPECT_LE(first.x, 16);
    EXPECT_GE(first.y, 4.87f);
    EXPECT_LE(first.y, 6.87f);
    EXPECT_EQ(first.z, 0);
    int order = spawner->transform()
                    .child(0)
                    ->gameObject()
                    .getComponent<rl::SpriteRenderer>()
                    ->sortingOrder();
    EXPECT_TRUE(order == -7 || order == -3);

    int most = 0;
    int framesToSecond = 0;
    // Runs 80 s in frames of 0.02 s, long enough for several generations of clouds, so the count
    // has time to reach its ceiling and stay there.
    for (int frame = 1; frame < 50 * 80; ++frame) {
        engine.frame(0.02f);
        int count = spawner->transform().childCount();
        if (count == 2 && framesToSecond == 0) framesToSecond = frame;
        most = std::max(most, count);
    }
    // creatTrue runs after the frame's updates, so the next cloud comes one frame later.
    EXPECT_EQ(framesToSecond, 151) << "the next cloud comes three seconds later at the earliest";
    // A cloud lives 25 s and the next comes about 3.02 s after the one before. As 25 / 3.02 is
    // about 8.3, eight or nine of them are alive at a time once the sky has filled.
    EXPECT_LE(most, 9);
    EXPECT_GE(most, 8);
    // The first cloud went 25 s after its creation: it is not among the children now.
    for (rl::Transform* child : spawner->transform().children())
        EXPECT_NE(child->position(), first);
}

TEST_F(Scenery, CameraFitsVeryTallScreensToTheReferenceSprite) {
    struct Case {
        int width, height;
        float wantSize;
    };
    // A 1080x1920 screen leaves the camera at size 5. At 1080x2160 the size comes from the 20 wide
    // reference sprite: 20 * 2160 / (2.1 * 1080) = 19.0476, and the factor 1.01 makes it 19.2381.
    // The sprite's height of 12 plays no part in the result.
    const Case cases[] = {{1080, 1920, 5.0f},
                          {1080, 2160, 19.2381f},
                          {720, 1600, 20.0f * 1600 / (2.1f * 720) * 1.01f}};
    const rl::Sprite* reference = box(20, 12);
    for (const Case& c : cases) {
        render.setScreenSize(c.width, c.height);
        rl::GameObject* frame = spriteObject("Frame", reference);
        rl::GameObject* camera = engine.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->addComponent<rl::Camera>();
        auto* fit = camera->addComponent<ResizeCamera>();
        fit->Fitcam(frame->getComponent<rl::SpriteRenderer>());
        EXPECT_NEAR(camera->getComponent<rl::Camera>()->orthographicSize(), c.wantSize, 0.01f)
            << c.width << "x" << c.height;
        // Both objects go, and a frame passes, before the next case makes its own, so there is
        // never a second camera tagged MainCamera for a lookup by tag to find.
        engine.destroy(camera);
        engine.destroy(frame);
        engine.frame(0.02f);
    }
}

TEST_F(Scenery, BackdropStretchesOverTheView) {
    rl::GameObject* camera = engine.createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->addComponent<rl::Camera>()->setOrthographicSize(5);
    rl::GameObject* backdrop = spriteObject("Backdrop", box(10, 10));
    backdrop->addComponent<ScreenSize>();
    engine.frame(0.02f);
    // Size 5 is half the view's height, so the view is 10 high and the 10 high sprite keeps its y
    // scale of 1. The x scale of 0.5625 is 9/16, the width of a portrait view 5.625 across divided
    // by the sprite's 10. The z scale must stay at 1.
    const rl::Vec3 scale = backdrop->transform().localScale();
    EXPECT_NEAR(scale.x, 0.5625f, 1e-5);
    EXPECT_NEAR(scale.y, 1.0f, 1e-5);
    EXPECT_EQ(scale.z, 1.0f);
}

}  // namespace
}  // namespace game
