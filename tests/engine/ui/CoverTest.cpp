#include <gtest/gtest.h>

#include <array>

#include "engine/ui/Graphic.h"

namespace rl::test {
namespace {

// A screen-wide rect (corners top-left, top-right, bottom-right, bottom-left, y down).
std::array<Vec2, 4> screen(float w, float h) {
    return {Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}};
}

struct CoverCase {
    const char* name;
    Vec2 window;
    Vec2 picture;
    Vec2 alignment;
    // The drawn quad's top-left and bottom-right corners.
    Vec2 topLeft, bottomRight;
};

const CoverCase kCoverCases[] = {
    // A 1080 x 1920 picture in a landscape window: as wide as the window, 2275.6 tall,
    // the overflow of 1555.6 cut off evenly above and below.
    {"WideWindowCutsTopAndBottom",
     {1280, 720},
     {10.8f, 19.2f},
     {0.5f, 0.5f},
     {0, -777.78f},
     {1280, 1497.78f}},
    // The same with the cut shared 0.271 below and the rest above: the picture's point at
    // 0.271 of its height sits at 0.271 of the window's.
    {"WideWindowKeepsTheHorizonShare",
     {1280, 720},
     {10.8f, 19.2f},
     {0.5f, 0.271f},
     {0, -1134.0f},
     {1280, 1141.56f}},
    // A landscape picture in a tall window: as tall as the window, cut off at the sides.
    {"TallWindowCutsTheSides", {540, 960}, {2, 1}, {0.5f, 0.5f}, {-690, 0}, {1230, 960}},
    {"TallWindowKeepsTheLeftEdge", {540, 960}, {2, 1}, {0, 0.5f}, {0, 0}, {1920, 960}},
    // The picture's own shape: nothing to cut, whatever the alignment.
    {"SameShapeFitsExactly", {540, 960}, {10.8f, 19.2f}, {1, 0}, {0, 0}, {540, 960}},
    // Nothing to keep the proportions of, or a broken alignment: stays sane.
    {"PictureOfNoSizeStretches", {1280, 720}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {1280, 720}},
    {"NanAlignmentCentres", {540, 960}, {2, 1}, {NAN, 7}, {-690, 0}, {1230, 960}},
};

class CoverTest : public ::testing::TestWithParam<CoverCase> {};

TEST_P(CoverTest, PictureCoversTheRectInItsOwnProportions) {
    const CoverCase& c = GetParam();
    std::array<Vec2, 4> q = coverQuad(screen(c.window.x, c.window.y), c.picture, c.alignment);
    constexpr float kTol = 0.1f;
    EXPECT_NEAR(q[0].x, c.topLeft.x, kTol);
    EXPECT_NEAR(q[0].y, c.topLeft.y, kTol);
    EXPECT_NEAR(q[2].x, c.bottomRight.x, kTol);
    EXPECT_NEAR(q[2].y, c.bottomRight.y, kTol);
    // An upright quad, its other corners where they belong.
    EXPECT_NEAR(q[1].x, q[2].x, kTol);
    EXPECT_NEAR(q[1].y, q[0].y, kTol);
    EXPECT_NEAR(q[3].x, q[0].x, kTol);
    EXPECT_NEAR(q[3].y, q[2].y, kTol);
    // It covers the window: no band of the window is left without picture.
    EXPECT_LE(q[0].x, kTol);
    EXPECT_LE(q[0].y, kTol);
    EXPECT_GE(q[2].x, c.window.x - kTol);
    EXPECT_GE(q[2].y, c.window.y - kTol);
    if (c.picture.x > 0) {
        float w = q[2].x - q[0].x, h = q[2].y - q[0].y;
        EXPECT_NEAR(w / h, c.picture.x / c.picture.y, 0.001f) << "the picture's proportions";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, CoverTest, ::testing::ValuesIn(kCoverCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(CoverQuad, TurnedRectGrowsAlongItsOwnSides) {
    // A 100 x 200 rect turned a quarter: its "across" side runs down the screen.
    const std::array<Vec2, 4> turned{Vec2{100, 0}, Vec2{100, 100}, Vec2{-100, 100}, Vec2{-100, 0}};
    std::array<Vec2, 4> q = coverQuad(turned, {1, 1});
    // Across (100) grows to 200 about the centre (0, 50); the other side stays 200.
    EXPECT_NEAR(q[0].x, 100, 0.01f);
    EXPECT_NEAR(q[0].y, -50, 0.01f);
    EXPECT_NEAR(q[2].x, -100, 0.01f);
    EXPECT_NEAR(q[2].y, 150, 0.01f);
}

}  // namespace
}  // namespace rl::test
