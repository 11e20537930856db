/*
 * Renders small scenes to PNG files or to an offscreen picture and checks single pixels against
 * colours worked out by hand. A screenshot goes through the whole path, from the engine's main
 * camera to a file that is read back with SDL_image. The fixture gives each test a temporary
 * directory and removes it afterwards. Tests have to add the camera themselves, because one of
 * them checks the failure without it.
 */
#include "engine/render/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <array>
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace rl::test {
namespace {

// A picture read back from a PNG, as RGBA bytes.
struct Picture {
    int width = 0, height = 0;
    std::vector<Uint8> rgba;
    // Appends to rgba, so it is meant to be called once on a new Picture. On failure it returns
    // false with the sizes still 0.
    bool load(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return false;
        // RGBA32 puts the bytes in the order r, g, b, a on any machine, whatever format the PNG
        // was loaded in. The result is a new surface, so the loaded one is freed before the check
        // for failure.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!s) return false;
        width = s->w;
        height = s->h;
        for (int y = 0; y < height; ++y) {
            // Copied row by row because a surface's rows may be padded beyond width x 4 bytes.
            const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            rgba.insert(rgba.end(), row, row + width * 4);
        }
        SDL_FreeSurface(s);
        return true;
    }
    std::array<int, 4> at(int x, int y) const {
        // Four bytes a pixel, row after row: (73, 77) in a picture 108 wide starts at byte (77 x
        // 108 + 73) x 4 = 33556.
        const Uint8* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
        return {p[0], p[1], p[2], p[3]};
    }
};

class ScreenshotTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Process id and test name keep test processes that run at the same time out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() /
              ("rl_render_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    Camera* mainCamera() {
        GameObject* o = object("Main Camera", {0, 0, -10});
        o->setTag("MainCamera");
        auto* cam = o->addComponent<Camera>();
        // As bytes this is 51, 102, 153, the values the PNG test expects for the background.
        cam->setBackgroundColor({0.2f, 0.4f, 0.6f, 1});
        return cam;
    }
    SpriteRenderer* square(Vec3 at, Color color, int order) {
        auto* r = object("Square", at)->addComponent<SpriteRenderer>();
        r->setSprite(&white);
        r->setColor(color);
        r->setSortingOrder(order);
        return r;
    }

    std::filesystem::path dir;
    Sprite white = box({2, 2});
};

TEST_F(ScreenshotTest, WritesAPngOfTheMainCameraView) {
    mainCamera();
    // World (1, 1) lies at pixel (73.2, 76.8) of a 108 x 192 picture of a size-5 view.
    square({1, 1, 0}, {1, 0, 0, 1}, 0);
    std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(saveScreenshot(engine, path, 108, 192));

    Picture picture;
    ASSERT_TRUE(picture.load(path));
    EXPECT_EQ(picture.width, 108);
    EXPECT_EQ(picture.height, 192);
    EXPECT_EQ(picture.at(0, 0), (std::array<int, 4>{51, 102, 153, 255}));
    EXPECT_EQ(picture.at(73, 77), (std::array<int, 4>{255, 0, 0, 255}));
    // The square covers rows 57.6 to 96, so row 110 is past its lower edge.
    EXPECT_EQ(picture.at(73, 110), (std::array<int, 4>{51, 102, 153, 255})) << "below the square";
}

TEST_F(ScreenshotTest, HigherOrderDrawsOnTopAndRotationTurnsTheShape) {
    mainCamera();
    square({0, 0, 0}, {0, 0, 1, 1}, 1);
    // Made after the blue square but with a lower order: the order decides what is on top, not the
    // time of making.
    SpriteRenderer* under = square({0, 0, 0}, {1, 0, 0, 1}, 0);
    under->gameObject().transform().setLocalScale({3, 0.5f, 1});  // a 6 x 1 bar
    OffscreenRenderer out(108, 192);
    ASSERT_TRUE(out.ok());
    render.renderTo(out, 108, 192);
    // 10.8 pixels per unit, centre at (54, 96).
    EXPECT_EQ(out.pixel(54, 96), (Color{0, 0, 1, 1}));
    // 192 rows show 10 units, so 22 pixels are about 1.15 units: just past the blue square's side
    // at 19.2 pixels and well within the bar's reach of 57.6.
    EXPECT_EQ(out.pixel(54 + 22, 96), (Color{1, 0, 0, 1}));  // 2 units right: the bar only
    under->gameObject().transform().setLocalRotation(90);
    render.renderTo(out, 108, 192);
    EXPECT_EQ(out.pixel(54, 96 - 22), (Color{1, 0, 0, 1}));  // now 2 units up
    // Upright, the bar reaches just 9.6 pixels to either side.
    EXPECT_NE(out.pixel(54 + 22, 96), (Color{1, 0, 0, 1}));
}

TEST_F(ScreenshotTest, FailuresAreLoggedAndReported) {
    EXPECT_FALSE(saveScreenshot(engine, (dir / "none.png").string(), 108, 192));
    EXPECT_EQ(log::lastError(), "screenshot " + (dir / "none.png").string() + ": no main camera");
    // With a camera in place the next two calls fail for their own reasons: a directory that does
    // not exist, and a width of 0.
    mainCamera();
    EXPECT_FALSE(saveScreenshot(engine, (dir / "missing" / "x.png").string(), 108, 192));
    EXPECT_FALSE(saveScreenshot(engine, (dir / "big.png").string(), 0, 192));
    EXPECT_FALSE(std::filesystem::exists(dir / "big.png"));
}

}  // namespace
}  // namespace rl::test
