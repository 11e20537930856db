/*
 * Checks how a camera maps between screen pixels, viewport fractions and world positions, and how
 * the main camera is chosen. Each test creates its cameras through the fixture's helper, changes
 * the screen size or a camera's settings, and reads the result at once without running a frame.
 * The later tests cover refused sizes and the size field as the registry exposes it.
 */
#include "engine/render/Camera.h"

#include "tests/engine/render/RenderFixture.h"

namespace rl::test {
namespace {

class CameraTest : public RenderFixture {
  protected:
    // The default tag makes the camera a candidate for Camera::main; pass another tag for one that
    // must not be.
    Camera* camera(Vec3 at, const char* tag = "MainCamera") {
        GameObject* o = object("Main Camera", at);
        o->setTag(tag);
        return o->addComponent<Camera>();
    }
};

struct ScreenCase {
    int width, height;
    Vec2 screen;  // pixels from the bottom-left
    Vec2 world;
};

// Camera of size 5 at (2, 1): the view is 10 units high, 10 * aspect wide.
const ScreenCase kScreenCases[] = {
    {1080, 1920, {0, 0}, {2 - 2.8125f, -4}},    {1080, 1920, {1080, 1920}, {2 + 2.8125f, 6}},
    {1080, 1920, {1080, 0}, {2 + 2.8125f, -4}}, {1080, 1920, {0, 1920}, {2 - 2.8125f, 6}},
    {1080, 1920, {540, 960}, {2, 1}},           {1080, 2160, {0, 0}, {2 - 2.5f, -4}},
    {1080, 2160, {1080, 2160}, {2 + 2.5f, 6}},  {1080, 2160, {270, 540}, {2 - 1.25f, -1.5f}},
};

TEST_F(CameraTest, ScreenCornersMapToTheViewCornersAndBack) {
    Camera* cam = camera({2, 1, -10});
    for (const ScreenCase& c : kScreenCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at (" +
                     std::to_string(c.screen.x) + ", " + std::to_string(c.screen.y) + ")");
        // The same camera is kept while the screen changes. At 1080x2160 the aspect is 0.5 and the
        // view 5 units wide, so pixel (270, 540), a quarter along each axis, lies at x = -0.5 +
        // 1.25 = 0.75 and y = -4 + 2.5 = -1.5.
        render.setScreenSize(c.width, c.height);
        Vec3 world = cam->screenToWorld(c.screen);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f);
        EXPECT_NEAR(world.y, c.world.y, 1e-4f);
        // The point lies on the world's zero plane, not at the camera's depth of -10.
        EXPECT_EQ(world.z, 0);
        Vec2 back = cam->worldToScreen({c.world.x, c.world.y, 0});
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
        Vec3 viaViewport = cam->viewportToWorld(
            {c.screen.x / static_cast<float>(c.width), c.screen.y / static_cast<float>(c.height)});
        EXPECT_NEAR(viaViewport.x, c.world.x, 1e-4f);
        EXPECT_NEAR(viaViewport.y, c.world.y, 1e-4f);
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenTheAppSets) {
    Camera* cam = camera({});
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
    render.setScreenSize(1080, 2160);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    // A camera that comes live later gets the screen too.
    Camera* late = camera({}, "Untagged");
    EXPECT_EQ(late->pixelHeight(), 2160);
}

TEST_F(CameraTest, MainCameraIsTheLiveTaggedOrFlaggedOneWithTheHighestDepth) {
    Camera* plain = camera({}, "Untagged");
    EXPECT_EQ(Camera::main(engine), nullptr);
    Camera* tagged = camera({});
    EXPECT_EQ(Camera::main(engine), tagged);
    plain->setMainFlag(true);
    // Both cameras now qualify, and the greater depth decides for this one.
    plain->setDepth(1);
    EXPECT_EQ(Camera::main(engine), plain);
    // An inactive object and, below, a disabled component each take a camera out of the choice,
    // which falls to the next candidate and finally to null.
    plain->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(engine), tagged);
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
}

TEST_F(CameraTest, SizeRefusesNonFiniteAndNonPositiveValues) {
    Camera* cam = camera({});
    cam->setOrthographicSize(19.24f);
    // NaN, infinity and zero must each leave 19.24 in place, and the message about non-finite
    // values appears once in all.
    cam->setOrthographicSize(std::nanf(""));
    cam->setOrthographicSize(INFINITY);
    cam->setOrthographicSize(0);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 19.24f);
    EXPECT_EQ(log::errorCount("Camera size: ignored a value that is not a finite number"), 1u);
}

TEST_F(CameraTest, RegisteredSizeIsTheOrthographicSize) {
    Camera* cam = camera({});
    const FieldInfo* size = registry().find("Camera")->field("size");
    ASSERT_NE(size, nullptr);
    EXPECT_TRUE(size->set(cam, Value(7.5f)));
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 7.5f);
    // 7.5 has an exact binary form, so the value read back can be compared without a tolerance.
    EXPECT_EQ(*size->get(cam).as<float>(), 7.5f);
}

}  // namespace
}  // namespace rl::test
