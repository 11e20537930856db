/*
 * Tests the outline that a SpriteShape samples from its control points, whether straight, closed
 * or smooth, and the world bounds of a TextMesh. The shape tests share the points in kHills and
 * build their component through one helper, then read the sampled line back.
 */
#include "engine/render/SpriteShape.h"

#include "engine/render/TextMesh.h"
#include "tests/engine/render/RenderFixture.h"

namespace rl::test {
namespace {

class SpriteShapeTest : public RenderFixture {
  protected:
    // The component belongs to the object made here, so callers use the pointer without deleting
    // it.
    SpriteShape* shape(std::vector<Vec2> points, bool closed, bool smooth) {
        auto* s = object("Floor")->addComponent<SpriteShape>();
        s->setPoints(std::move(points));
        s->setClosed(closed);
        s->setSmooth(smooth);
        return s;
    }
};

const std::vector<Vec2> kHills{{0, 0}, {4, 2}, {8, 0}, {12, 1}};

TEST_F(SpriteShapeTest, StraightOutlineIsThePointsAndAClosedOneEndsWhereItBegan) {
    EXPECT_EQ(shape(kHills, false, false)->sampledOutline(), kHills);
    auto closed = shape(kHills, true, false)->sampledOutline();
    ASSERT_EQ(closed.size(), kHills.size() + 1);
    EXPECT_EQ(closed.back(), kHills.front());
}

TEST_F(SpriteShapeTest, SmoothOutlinePassesThroughEveryControlPoint) {
    SpriteShape* s = shape(kHills, false, true);
    s->setDetail(6);
    const auto& line = s->sampledOutline();
    // Four points make three spans of 6 samples, plus the last point: 19 in all. Control point i
    // therefore sits at index i * 6.
    ASSERT_EQ(line.size(), 3u * 6 + 1);
    for (std::size_t i = 0; i < kHills.size(); ++i) {
        EXPECT_NEAR(line[i * 6].x, kHills[i].x, 1e-5f);
        EXPECT_NEAR(line[i * 6].y, kHills[i].y, 1e-5f);
    }
    // Between the points the curve bends: the sample halfway to the top lies above the chord.
    EXPECT_GT(line[3].y, 1.0f);
    EXPECT_LT(line[3].y, 2.0f);
}

TEST_F(SpriteShapeTest, ChangedPointsResampleTheOutline) {
    SpriteShape* s = shape(kHills, false, false);
    // Reading the outline before the change matters: the next read must not return the line
    // already sampled.
    EXPECT_EQ(s->sampledOutline().size(), 4u);
    s->setPoints({{0, 0}, {1, 1}});
    EXPECT_EQ(s->sampledOutline(), (std::vector<Vec2>{{0, 0}, {1, 1}}));
    s->setPoints({{0, 0}, {NAN, 1}});
    EXPECT_EQ(s->points().size(), 2u) << "a non-finite point leaves the shape as it was";
    EXPECT_EQ(s->points()[1], (Vec2{1, 1}));
}

TEST_F(SpriteShapeTest, TextBoundsFollowAlignmentAndScale) {
    GameObject* marker = object("Marker", {10, 2, 0});
    marker->transform().setLocalScale({2, 2, 1});
    auto* text = marker->addComponent<TextMesh>();
    text->setFontSize(0.5f);
    text->setText("58M");
    Bounds centred = text->bounds();
    EXPECT_NEAR(centred.center.x, 10, 1e-5f);
    // Three characters, each 0.6 of the font size 0.5 wide, at scale 2 come to 1.8.
    EXPECT_NEAR(centred.size().x, 3 * 0.6f * 0.5f * 2, 1e-5f);
    EXPECT_NEAR(centred.size().y, 1, 1e-5f);
    text->setAlignment(TextAlignment::Left);
    // Left alignment starts the text at the object's x, where centred text began at 10 - 0.9 =
    // 9.1.
    EXPECT_NEAR(text->bounds().min().x, 10, 1e-5f);
    const TypeInfo* type = registry().typeOf(*text);
    EXPECT_TRUE(type->field("text")->set(text, Value("1068M")));
    EXPECT_EQ(text->text(), "1068M");
}

}  // namespace
}  // namespace rl::test
