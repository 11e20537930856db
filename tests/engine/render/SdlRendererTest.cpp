/*
 * Draws scenes and screens into a small offscreen picture and compares pixels at places worked out
 * from the sizes of the sprites. Most tests build objects in the fixture's engine, run a frame
 * where layout or time matters, draw, and read pixels back. Others watch the counters of the
 * texture and text caches to see when a picture is made, reused or dropped, which depends on the
 * number of draws made. The last part works below the renderer: it rasterizes sprites or turns
 * rasters directly and checks the pixel arrays.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRaster.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShape.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/render/AllocationCount.h"
#include "tests/engine/render/RenderFixture.h"

namespace rl::test {
namespace {

// A 108 x 192 picture of a size-5 view: 19.2 pixels per unit, world (0, 0) at (54, 96).
constexpr int kW = 108, kH = 192;
// 192 rows over the 10 units that a view of size 5 is high.
constexpr float kPpu = 19.2f;
const Color kSky{0.2f, 0.4f, 0.6f, 1};

// Alpha is not compared. The default tolerance is about 15 steps of 255, enough for rounding in
// blends but smaller than the difference between the colours a test tells apart.
bool near(Color a, Color b, float tolerance = 0.06f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult looks(Color got, Color want) {
    // Returning an AssertionResult puts both colours into the failure message, where a plain bool
    // would say just "false".
    if (near(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << got.r << ", " << got.g << ", " << got.b << "), wanted (" << want.r
           << ", " << want.g << ", " << want.b << ")";
}

class SdlRendererTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        GameObject* cam = object("Main Camera", {0, 0, -10});
        cam->setTag("MainCamera");
        camera = cam->addComponent<Camera>();
        camera->setBackgroundColor(kSky);
    }
    // Kept for the test that zooms; the others use the camera as it is set up here.
    Camera* camera = nullptr;
    static Sprite make(const std::string& name, SpriteDef def) { return Sprite(name, def); }
    // The renderer is handed the sprite's address, so the sprite has to outlive the drawing; the
    // tests hold theirs in local variables.
    SpriteRenderer* place(const Sprite& sprite, Vec3 at, int order = 0) {
        auto* r = object(sprite.name(), at)->addComponent<SpriteRenderer>();
        r->setSprite(&sprite);
        r->setSortingOrder(order);
        return r;
    }
    // Draws the scene as it stands, without running an engine frame, so a test can draw the same
    // moment several times.
    void draw(OffscreenRenderer& out) { render.renderTo(out, out.width(), out.height()); }
};

TEST_F(SdlRendererTest, SpriteShowsItsGradientInsideItsOutline) {
    SpriteDef def;
    def.size = {4, 4};  // 76.8 pixels: x 15.6..92.4, y 57.6..134.4
    // The first colour belongs to the bottom and the second to the top when the last value is
    // true.
    def.gradient = SpriteGradient{{1, 0, 0, 1}, {0, 0, 1, 1}, true};
    def.outline = Color{0, 1, 0, 1};
    def.outlineWidth = 0.5f;  // 9.6 pixels
    Sprite sprite = make("Tile", def);
    place(sprite, {0, 0, 0});
    OffscreenRenderer out(kW, kH);
    draw(out);
    // Row 72 is about four fifths of the way up the square and row 120 about one fifth, so blue
    // and red should each stand near 0.8 there; 0.6 and 0.4 leave room.
    Color top = out.pixel(54, 72), bottom = out.pixel(54, 120);
    EXPECT_GT(top.b, 0.6f) << "blue towards the top";
    EXPECT_LT(top.r, 0.4f);
    EXPECT_GT(bottom.r, 0.6f) << "red towards the bottom";
    EXPECT_LT(bottom.b, 0.4f);
    // The outline takes 9.6 pixels inward from the top edge at 57.6, so row 62 lies within it and
    // row 72 above was already past it.
    EXPECT_TRUE(looks(out.pixel(54, 62), {0, 1, 0, 1})) << "the outline along the top";
    EXPECT_TRUE(looks(out.pixel(20, 96), {0, 1, 0, 1})) << "the outline along the left";
    EXPECT_TRUE(looks(out.pixel(54, 50), kSky)) << "above the sprite";
    EXPECT_TRUE(looks(out.pixel(10, 96), kSky)) << "left of the sprite";
}

// A fill that treated the points as a convex shape would cover the notch. The check is made
// upright and turned, as the two may be drawn in different ways.
TEST_F(SdlRendererTest, TurnedConcaveSpriteKeepsItsNotchOpen) {
    SpriteDef def;
    def.shape = SpriteShapeKind::Polygon;
    // An L: the top-right quarter of a 4 x 4 square is missing.
    def.points = {{-2, -2}, {2, -2}, {2, 0}, {0, 0}, {0, 2}, {-2, 2}};
    def.size = {4, 4};
    def.pivot = {0.5f, 0.5f};
    def.fill = {1, 1, 0, 1};
    Sprite sprite = make("L", def);
    SpriteRenderer* r = place(sprite, {0, 0, 0});
    OffscreenRenderer out(kW, kH);
    draw(out);
    // Cut from 19.2 to 19, so the four places looked at lie about one unit from the middle, well
    // inside their quarters.
    const int d = static_cast<int>(kPpu);  // one unit
    EXPECT_TRUE(looks(out.pixel(54 - d, 96 + d), {1, 1, 0, 1})) << "bottom-left: filled";
    EXPECT_TRUE(looks(out.pixel(54 + d, 96 - d), kSky)) << "top-right: the notch";
    r->transform().setLocalRotation(90);  // the notch turns to the top-left
    draw(out);
    EXPECT_TRUE(looks(out.pixel(54 - d, 96 - d), kSky));
    // The quarter that was at the bottom right has turned up to the top right.
    EXPECT_TRUE(looks(out.pixel(54 + d, 96 - d), {1, 1, 0, 1}));
}

// lineY has to be the height of the line at column, so the two are set together: column 30 is (30
// - 54) / 19.2 = -1.25 units.
struct FloorCase {
    const char* name;
    std::vector<Vec2> points;
    int column;   // picture x to look down
    float lineY;  // world height of the line there
};

class FloorTest : public SdlRendererTest, public ::testing::WithParamInterface<FloorCase> {};

// The edge is a strip 9.6 pixels high centred on the line, with the fill reaching from there to
// the bottom of the picture.
TEST_P(FloorTest, FillLiesBelowTheEdgeLine) {
    const FloorCase& c = GetParam();
    SpriteDef fillDef;
    fillDef.size = {4, 4};
    fillDef.fill = {0.5f, 0.3f, 0.1f, 1};
    SpriteDef edgeDef;
    edgeDef.size = {4, 0.5f};
    edgeDef.fill = {0, 0.8f, 0, 1};
    Sprite fill = make("Fill", fillDef), edge = make("Edge", edgeDef);
    auto* floor = object("Floor")->addComponent<SpriteShape>();
    floor->setPoints(c.points);
    // Straight pieces between the points, so that a height between two of them follows from plain
    // proportion.
    floor->setSmooth(false);
    floor->setFill(&fill);
    floor->setEdge(&edge);
    floor->setEdgeHeight(0.5f);  // 9.6 pixels
    OffscreenRenderer out(kW, kH);
    draw(out);
    // World y goes up and rows go down: a height of 2 gives 96 - 38.4, row 58, and 1.75 gives 96 -
    // 33.6, row 62.
    int line = static_cast<int>(std::lround(96 - c.lineY * kPpu));
    EXPECT_TRUE(looks(out.pixel(c.column, line), edgeDef.fill)) << "on the line";
    // 20 pixels down and 15 up are both well clear of the strip's half-height of 4.8.
    EXPECT_TRUE(looks(out.pixel(c.column, line + 20), fillDef.fill)) << "below the line";
    EXPECT_TRUE(looks(out.pixel(c.column, kH - 1), fillDef.fill)) << "at the bottom";
    EXPECT_TRUE(looks(out.pixel(c.column, line - 15), kSky)) << "above the line";
}

// HillTop and Slope use the same points and look down different columns. The points run to 20
// units either side while the view shows less than 3, so the ends of the floor stay out of the
// picture.
INSTANTIATE_TEST_SUITE_P(
    Lines, FloorTest,
    ::testing::Values(FloorCase{"Flat", {{-20, 0}, {20, 0}}, 54, 0},
                      FloorCase{"HillTop", {{-20, -2}, {0, 2}, {20, -2}}, 54, 2},
                      // x = -1.25 on the rising side: 2 - 1.25 * 0.2
                      FloorCase{"Slope", {{-20, -2}, {0, 2}, {20, -2}}, 30, 1.75f}),
    [](const auto& c) { return std::string(c.param.name); });

class UIDrawTest : public SdlRendererTest {
  protected:
    void SetUp() override {
        SdlRendererTest::SetUp();
        // The UI's screen has to match the picture drawn later, since the pixel positions in the
        // tests rest on the scale between the two.
        ui.setScreenSize(kW, kH);
        canvas = object("Canvas");
        canvas->addComponent<Canvas>();  // 1080 x 1920 reference: 0.1 pixel per pixel
        canvas->addComponent<UIRect>();
    }
    // Sizes are in reference pixels, so 400 comes out as 40 in the picture. Calls with the same
    // parent make siblings in the order of the calls, which the drawing order follows.
    GameObject* uiObject(const char* name, Vec2 size, GameObject* parent) {
        GameObject* o = object(name, {}, &parent->transform());
        o->addComponent<UIRect>()->setSizeDelta(size);
        return o;
    }

    UISystem ui{engine};
    GameObject* canvas = nullptr;
};

// One button is drawn three times: at rest, held and disabled. At 40 pixels across the centre it
// covers columns 34 to 73, so column 34 shows any shrinking, and column 29 shows the white ground
// beside it.
TEST_F(UIDrawTest, ImageCoversTheWorldAndAPressedButtonIsDarkerAndSmaller) {
    SpriteDef white;
    white.size = {20, 20};
    Sprite ground = make("Ground", white);
    place(ground, {0, 0, 0}, 100);                           // in front of everything in the world
    GameObject* b = uiObject("Button", {400, 400}, canvas);  // 40 x 40 pixels at the centre
    b->addComponent<Image>()->color = {0.2f, 0.8f, 0.2f, 1};
    b->addComponent<Button>();
    engine.frame(1.0f / 60);

    OffscreenRenderer out(kW, kH);
    draw(out);
    Color normal = out.pixel(54, 96);
    EXPECT_TRUE(looks(normal, {0.2f, 0.8f, 0.2f, 1})) << "the UI is drawn over the world";
    EXPECT_TRUE(looks(out.pixel(34, 96), {0.2f, 0.8f, 0.2f, 1})) << "its left column";
    EXPECT_TRUE(looks(out.pixel(54 - 25, 96), {1, 1, 1, 1})) << "the world beside it";

    // The pointer works in screen pixels; the centre lies on the button at any size.
    ui.pointerDown({54, 96});
    engine.frame(1.0f / 60);
    ASSERT_TRUE(b->getComponent<Button>()->pressed());
    draw(out);
    Color held = out.pixel(54, 96);
    EXPECT_LT(held.g, normal.g - 0.1f) << "pressed: darker";
    // The button's own left column now shows the ground behind it, which means it has drawn in
    // from there.
    EXPECT_TRUE(looks(out.pixel(34, 96), {1, 1, 1, 1})) << "pressed: a little smaller";

    ui.pointerUp({54, 96});
    // Let go before it is disabled, so that the grey is not mixed with the look of a held button.
    b->getComponent<Button>()->interactable = false;
    engine.frame(1.0f / 60);
    draw(out);
    Color disabled = out.pixel(54, 96);
    // At rest green exceeds red by 0.6; a grey has them level.
    EXPECT_NEAR(disabled.r, disabled.g, 0.05f) << "disabled: greyed";
}

// Two red squares from one sprite, one in the OverUI layer and one in its default layer, with a
// green panel the size of the whole screen between them.
TEST_F(UIDrawTest, TheOverUILayerDrawsOverTheScreens) {
    SpriteDef red;
    red.size = {1, 1};
    red.fill = {1, 0, 0, 1};
    Sprite spark = make("Spark", red);
    SpriteRenderer* over = place(spark, {0, 0, 0});
    int layer = 0;
    // The result tells whether the name is known; the layer itself comes back through the second
    // argument.
    ASSERT_TRUE(findSortingLayer("OverUI", layer));
    over->setSortingLayer(layer);
    place(spark, {2, 0, 0});
    uiObject("Panel", {1080, 1920}, canvas)->addComponent<Image>()->color = {0, 1, 0, 1};
    engine.frame(1.0f / 60);

    OffscreenRenderer out(kW, kH);
    draw(out);
    EXPECT_TRUE(looks(out.pixel(54, 96), {1, 0, 0, 1})) << "over the panel";
    // 2 units x 19.2 = 38 pixels right of the centre, the middle of the second square.
    EXPECT_TRUE(looks(out.pixel(54 + 38, 96), {0, 1, 0, 1})) << "the ordinary one is under it";
}

// The images are 60, 20 and 10 pixels wide about the same centre, so pixels 25, 8 and 0 from it
// show one image each.
TEST_F(UIDrawTest, LaterSiblingsAndChildrenDrawOverEarlierOnes) {
    GameObject* under = uiObject("Under", {600, 600}, canvas);
    under->addComponent<Image>()->color = {1, 0, 0, 1};
    GameObject* child = uiObject("Child", {200, 200}, under);
    child->addComponent<Image>()->color = {0, 0, 1, 1};
    // A sibling of Under, made after Child. The drawing goes through Under and its child before it
    // comes here; level by level, the child would end up on top.
    GameObject* over = uiObject("Over", {100, 100}, canvas);
    over->addComponent<Image>()->color = {0, 1, 0, 1};
    engine.frame(1.0f / 60);
    OffscreenRenderer out(kW, kH);
    draw(out);
    EXPECT_TRUE(looks(out.pixel(54 - 25, 96), {1, 0, 0, 1}));
    EXPECT_TRUE(looks(out.pixel(54 - 8, 96), {0, 0, 1, 1})) << "the child over its parent";
    EXPECT_TRUE(looks(out.pixel(54, 96), {0, 1, 0, 1})) << "the later sibling over both";
    // Takes effect at the next draw, with no engine frame between.
    canvas->setActive(false);
    draw(out);
    EXPECT_TRUE(looks(out.pixel(54, 96), kSky)) << "an inactive canvas draws nothing";
}

TEST_F(UIDrawTest, CoveringImageKeepsItsProportionsAndIsCutOffAtItsRect) {
    // A 2 x 1 white picture with a red left quarter, in a square rect of 60 x 60 pixels in
    // the middle of the 108 x 192 screen (x 24..84, y 66..126).
    std::string error;
    auto picture = makeSprite("Wide", nlohmann::json::parse(R"({
        "size": [2, 1], "color": [1, 1, 1], "layers": [
          {"size": [0.5, 1], "color": [1, 0, 0], "offset": [-0.75, 0]}]})"),
                              error);
    ASSERT_NE(picture, nullptr) << error;
    Image* image = uiObject("Backdrop", {600, 600}, canvas)->addComponent<Image>();
    // A bare pointer: picture keeps ownership and has to live until the last draw.
    image->sprite = picture.get();
    engine.frame(1.0f / 60);
    OffscreenRenderer out(kW, kH);
    const Color red{1, 0, 0, 1}, white{1, 1, 1, 1};

    draw(out);
    // Squeezed into 60 x 60, the picture has its red quarter at columns 24 to 39.
    EXPECT_TRUE(looks(out.pixel(30, 96), red)) << "stretched: the red quarter is 15 wide";
    EXPECT_TRUE(looks(out.pixel(54, 96), white));

    // Covering keeps the 2 to 1 shape and fills the rect's height of 60, so the width becomes 120
    // and 30 pixels fall outside on either side.
    image->cover = true;  // 120 x 60, centred: x -6..114, its red quarter -6..24 cut off
    // The stretched picture is still in the cache, so the growth from here is the covering picture
    // alone. The limit of 66 x 66 x 4 is 17424 bytes, while the uncut 120 x 60 would take 28800.
    const std::size_t stretched = out.renderer().textures().bytes();
    draw(out);
    // The picture made for it is the rect's 60 x 60 (with a few pixels for its edges),
    // not the whole 120 x 60 of which half is cut off.
    EXPECT_LE(out.renderer().textures().bytes() - stretched, std::size_t{66 * 66 * 4});
    EXPECT_TRUE(looks(out.pixel(30, 96), white)) << "covering: the red quarter is cut off";
    EXPECT_TRUE(looks(out.pixel(80, 96), white));
    EXPECT_TRUE(looks(out.pixel(15, 96), kSky)) << "nothing drawn left of the rect";
    EXPECT_TRUE(looks(out.pixel(95, 96), kSky)) << "nor right of it";
    EXPECT_TRUE(looks(out.pixel(54, 60), kSky)) << "nor above it";

    // An x of 0 lines up the left edges, where the middle would be 0.5; the red quarter then
    // covers columns 24 to 53.
    image->coverAlignment = {0, 0.5f};  // its left edge on the rect's: x 24..144
    draw(out);
    EXPECT_TRUE(looks(out.pixel(30, 96), red)) << "kept at the left: the red quarter is 30 wide";
    EXPECT_TRUE(looks(out.pixel(50, 96), red));
    // Past the end of the red at column 54.
    EXPECT_TRUE(looks(out.pixel(60, 96), white));
    EXPECT_TRUE(looks(out.pixel(95, 96), kSky)) << "the overflow on the right is cut off";
}

TEST_F(UIDrawTest, TextDrawsPixelsOfItsColourInsideItsRect) {
    // A larger screen than in the other tests, so that the letters are big enough to have many
    // pixels of the full colour.
    ui.setScreenSize(540, 960);                                 // 0.5 pixel per reference pixel
    GameObject* label = uiObject("Label", {800, 200}, canvas);  // 400 x 100 at the centre
    auto* text = label->addComponent<Text>();
    text->text = "HELLO";
    text->fontSize = 120;
    text->color = {1, 1, 0, 1};
    text->alignment = TextAnchor::MiddleCenter;
    engine.frame(1.0f / 60);
    OffscreenRenderer out(540, 960);
    draw(out);
    if (!out.renderer().texts().hasFont()) GTEST_SKIP() << "no DejaVu font on this machine";
    int inside = 0, outside = 0;
    // Looks at the rect, columns 70 to 469 and rows 430 to 529, with a margin of 30 and 50 pixels
    // around it in which stray letters would show.
    for (int y = 380; y < 580; ++y)
        for (int x = 40; x < 500; ++x) {
            // The soft rims of letters, mixed with the sky, fall outside the tolerance and are not
            // counted.
            if (!near(out.pixel(x, y), {1, 1, 0, 1}, 0.15f)) continue;
            bool inRect = x >= 70 && x < 470 && y >= 430 && y < 530;
            ++(inRect ? inside : outside);
        }
    EXPECT_GT(inside, 500) << "letters in the text's colour";
    EXPECT_EQ(outside, 0) << "nothing of it outside its rect";
}

TEST_F(UIDrawTest, RedrawingTheSameFrameMakesNoNewTextures) {
    SpriteDef round;
    round.shape = SpriteShapeKind::Circle;
    round.outline = Color{0, 0, 0, 1};
    Sprite ball = make("Ball", round);
    place(ball, {1, 1, 0});
    auto* smoke = object("Smoke")->addComponent<ParticleSystem>();
    smoke->setRateOverTime(50);
    GameObject* label = uiObject("Label", {800, 200}, canvas);
    label->addComponent<Text>()->text = "120M";
    // Half a second makes particles before the first draw, so that whatever they are drawn from is
    // already in the caches when the counters are read.
    run(0.5f);
    OffscreenRenderer out(kW, kH);
    draw(out);
    const TextureCache& textures = out.renderer().textures();
    const TextCache& texts = out.renderer().texts();
    std::size_t kept = textures.count();
    int rasterised = textures.rasterizations(), written = texts.renders();
    // Particles move, and new ones appear, between these draws. The counters have to stand still
    // all the same: position and number are not reasons to make a picture.
    for (int i = 0; i < 5; ++i) {
        run(0.1f);
        draw(out);
    }
    EXPECT_EQ(textures.count(), kept);
    EXPECT_EQ(textures.rasterizations(), rasterised);
    EXPECT_EQ(texts.renders(), written);
    // The same frame again allocates nothing of ours.
    long before = allocations();
    // Nothing changes between these draws, so lists kept from the frames before are already long
    // enough.
    for (int i = 0; i < 3; ++i) draw(out);
    EXPECT_EQ(allocations() - before, 0);

    // A label that changes every frame keeps a bounded list of pictures.
    for (int i = 0; i < 3 * TextCache::kCapacity; ++i) {
        label->getComponent<Text>()->text = std::to_string(i) + "M";
        draw(out);
    }
    EXPECT_LE(texts.count(), static_cast<std::size_t>(TextCache::kCapacity));
}

// A label's old texts go once they have not been drawn for a while; the one showing stays.
TEST_F(UIDrawTest, TextsNotDrawnForAWhileAreLetGo) {
    GameObject* label = uiObject("Label", {800, 200}, canvas);
    Text* text = label->addComponent<Text>();
    OffscreenRenderer out(kW, kH);
    const TextCache& texts = out.renderer().texts();
    // Each text is drawn in one frame, which leaves three pictures of different ages.
    for (int metres : {1, 2, 3}) {
        text->text = std::to_string(metres) + "M";
        draw(out);
    }
    ASSERT_EQ(texts.count(), 3u);
    // "3M" is drawn in all of these frames. By the end "2M" has gone kIdleFrames + 1 draws without
    // use and "1M" one more.
    for (std::uint64_t i = 0; i < TextCache::kIdleFrames; ++i) draw(out);
    EXPECT_EQ(texts.count(), 1u) << "only \"3M\" was drawn lately";
    const int written = texts.renders();
    text->setEnabled(false);
    // One draw more than kIdleFrames: a text goes after it has been idle for longer than that
    // number.
    for (std::uint64_t i = 0; i <= TextCache::kIdleFrames; ++i) draw(out);
    EXPECT_EQ(texts.count(), 0u);
    text->setEnabled(true);
    draw(out);
    EXPECT_EQ(texts.renders(), written + 1) << "shown again, it is written anew";
}

// Draws on an offscreen picture without ever gathering: each picture is made as it is
// first drawn.
class OneByOne final : public Renderer {
  public:
    explicit OneByOne(OffscreenRenderer& out) : out_(out) {}
    // Calls are passed straight on, except that out_ is not asked to gather or to make pictures
    // ahead, which is the difference the test below needs.
    void beginFrame(const View& view) override { out_.beginFrame(view); }
    void draw(std::span<const DrawItem> items) override { out_.draw(items); }
    bool drawsPictures() const override { return true; }
    void drawUI(std::span<const UIDrawItem> items) override { out_.drawUI(items); }
    void present() override { out_.present(); }

  private:
    // Borrowed, so the picture has to outlive this object.
    OffscreenRenderer& out_;
};

// Draws one scene twice, by the usual way with pictures gathered first and through OneByOne, and
// wants the same pixels and the same number of pictures made. The end of the test goes through the
// gathering step by step: begin, gather, draw, make, draw.
TEST_F(UIDrawTest, TheFirstFrameMakesItsPicturesTogetherAndLooksAsIfMadeOneByOne) {
    SpriteDef round;
    round.shape = SpriteShapeKind::Circle;
    round.outline = Color{0, 0, 0, 1};
    Sprite ball = make("Ball", round);
    // The balls stand at x = -3, -1, 1 and 3; the view ends at about 2.8, so the outer two have
    // their middles past its sides.
    for (int i = 0; i < 4; ++i) place(ball, {-3.0f + 2.0f * static_cast<float>(i), 2, 0});
    SpriteDef wide;
    wide.size = {3, 1};
    wide.gradient = SpriteGradient{{1, 0, 0, 1}, {0, 0, 1, 1}, false};
    wide.outline = Color{0, 0, 0, 1};  // a picture, not bands of rects
    Sprite bar = make("Bar", wide);
    place(bar, {0, -1, 0});
    // The turned bar is the special case below: its picture is not gathered but made while
    // drawing.
    place(bar, {0, -3, 0})->gameObject().transform().setLocalRotation(30);
    uiObject("Badge", {300, 300}, canvas)->addComponent<Image>()->sprite = &ball;
    GameObject* label = uiObject("Label", {800, 200}, canvas);
    label->addComponent<Text>()->text = "RIDGELINE";
    engine.frame(1.0f / 60);

    OffscreenRenderer together(kW, kH), alone(kW, kH);
    draw(together);
    OneByOne oneByOne(alone);
    render.renderTo(oneByOne, kW, kH);
    // Counted instead of checked pixel by pixel, so a failure gives one line and not thousands.
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) differ += together.pixel(x, y) == alone.pixel(x, y) ? 0 : 1;
    EXPECT_EQ(differ, 0) << "pixels unlike those of pictures made one by one";
    EXPECT_EQ(together.renderer().textures().rasterizations(),
              alone.renderer().textures().rasterizations())
        << "each picture made once, the ball drawn four times too";
    EXPECT_EQ(together.renderer().texts().renders(), alone.renderer().texts().renders());
    // The next frame at the same size finds its pictures kept: it is drawn once.
    const View view = render.view(kW, kH);
    together.beginFrame(view);
    // False means there is nothing to gather, so the frame needs just its one drawing pass.
    EXPECT_FALSE(together.gatherPictures());

    // Gathering, the world's items name the ball and the upright bar and make neither;
    // then both are made at once, and drawing finds them.
    OffscreenRenderer world(kW, kH);
    const TextureCache& made = world.renderer().textures();
    world.beginFrame(view);
    // A renderer that has drawn nothing yet does want the gathering pass.
    ASSERT_TRUE(world.gatherPictures());
    // A copy of the list, so that both passes work on the same items. The badge and the label are
    // not among them, as drawUI is not called here.
    const std::vector<DrawItem> items = render.collect(&view);
    world.draw(items);
    EXPECT_EQ(made.count(), 1u) << "only the turned bar, made as it is drawn";
    world.makePictures();
    // The ball and the upright bar have joined the turned bar.
    EXPECT_EQ(made.count(), 3u);
    world.draw(items);
    // Ball, upright bar, turned bar, and the upright one the turned bar was made from. That last
    // one is counted as made but not among the 3 kept.
    EXPECT_EQ(made.rasterizations(), 4) << "the turned bar's from an upright one of its own";
}

// Compares the drawn edge with exact geometry: for pixels near the plank's lower edge, the share
// covered is worked out from the line and set against the share read from the colour.
TEST_F(SdlRendererTest, TurnedSpriteEdgeFollowsItsLineAndRedrawsFromTheCache) {
    SpriteDef def;
    def.size = {6, 2};
    def.fill = {1, 1, 0, 1};
    def.outline = Color{1, 1, 0, 1};  // not a plain box: drawn from its picture
    Sprite sprite = make("Plank", def);
    SpriteRenderer* r = place(sprite, {0, 0, 0});
    r->transform().setLocalRotation(20);
    OffscreenRenderer out(kW, kH);
    draw(out);
    // The plank's lower edge: points p with n . p = -1 (world units), n its upward normal.
    const float a = 20 * 3.14159265f / 180;
    // The plank's own up direction after the turn. The plank is 2 high about its middle, so its
    // lower edge lies at -1 along this direction.
    const Vec2 n{-std::sin(a), std::cos(a)};
    // The picture lands on whole pixels, so the line may sit up to half a pixel off
    // across and down; for the best of those places, no pixel strays far from its cover.
    float best = 1;
    // Tries nine places half a pixel apart and keeps the one that fits best; worst is the largest
    // error at one place, best the smallest of those.
    for (float sx : {-0.5f, 0.0f, 0.5f})
        for (float sy : {-0.5f, 0.0f, 0.5f}) {
            float worst = 0;
            for (int y = 96; y < 130; ++y)
                for (int x = 20; x < 88; ++x) {
                    // From the middle of the pixel, hence the 0.5, back to world units; y changes
                    // sign because rows count downwards.
                    Vec2 w{(static_cast<float>(x) + 0.5f - 54 - sx) / kPpu,
                           (96 - static_cast<float>(y) - 0.5f + sy) / kPpu};
                    // Positive above the edge, inside the plank, and negative below it.
                    float d = ((n.x * w.x + n.y * w.y) + 1) * kPpu;  // pixels inside the edge
                    // Further off than 2 pixels a pixel is simply full or empty, and far out to
                    // the sides the plank's short ends would come into it.
                    if (std::fabs(d) > 2 || std::fabs(w.x) > 2.5f) continue;
                    // A pixel with its middle on the edge is half covered, and one half a pixel
                    // inside is fully covered. This is exact for a level edge and close enough for
                    // a turned one, which the limit of 0.3 allows for.
                    float cover = std::clamp(0.5f + d, 0.0f, 1.0f);
                    Color c = out.pixel(x, y);  // yellow over the sky: red grows with cover
                    // Red runs from 0.2 in the sky to 1 in the plank, so a red of 0.6 means (0.6 -
                    // 0.2) / 0.8 = 0.5 covered.
                    float got = (c.r - kSky.r) / (1 - kSky.r);
                    worst = std::max(worst, std::fabs(got - cover));
                }
            best = std::min(best, worst);
        }
    const float worst = best;
    EXPECT_LT(worst, 0.3f) << "each pixel along the turned edge is as covered as the line says";
    const TextureCache& textures = out.renderer().textures();
    const int made = textures.rasterizations();
    draw(out);
    EXPECT_EQ(textures.rasterizations(), made) << "the same angle again comes from the cache";
    // One degree is enough to need a new picture.
    r->transform().setLocalRotation(21);
    draw(out);
    EXPECT_GT(textures.rasterizations(), made) << "a new angle is turned anew";
}

// A picture not drawn for a while (a screen left, a prop passed) goes, and comes back
// when its sprite is drawn again.
TEST_F(SdlRendererTest, APictureNotDrawnForAWhileIsLetGo) {
    SpriteDef def;
    def.shape = SpriteShapeKind::Circle;
    def.size = {2, 2};
    def.fill = {1, 1, 0, 1};
    Sprite sprite = make("Ball", def);
    SpriteRenderer* r = place(sprite, {0, 0, 0});
    OffscreenRenderer out(kW, kH);
    const TextureCache& textures = out.renderer().textures();
    draw(out);
    ASSERT_EQ(textures.count(), 1u);
    const int made = textures.rasterizations();
    r->setEnabled(false);
    // Exactly kIdleFrames draws without the ball; the picture has to last through the last of them
    // and go at the very next draw.
    for (std::uint64_t i = 0; i < TextureCache::kIdleFrames; ++i) draw(out);
    EXPECT_EQ(textures.count(), 1u) << "kept while it was drawn within kIdleFrames";
    draw(out);
    EXPECT_EQ(textures.count(), 0u);
    EXPECT_EQ(textures.bytes(), 0u);
    r->setEnabled(true);
    draw(out);
    EXPECT_EQ(textures.count(), 1u);
    // Nothing is left to reuse, so the ball is rasterized once more.
    EXPECT_EQ(textures.rasterizations(), made + 1);
    EXPECT_TRUE(looks(out.pixel(54, 96), {1, 1, 0, 1})) << "drawn as before";
}

TEST_F(SdlRendererTest, AZoomOfAFewPercentDrawsFromAPictureOfTheNewSize) {
    SpriteDef def;
    def.shape = SpriteShapeKind::Circle;
    def.size = {4, 4};  // 76.8 pixels across
    def.fill = {1, 1, 0, 1};
    Sprite sprite = make("Ball", def);
    place(sprite, {0, 0, 0});
    OffscreenRenderer out(kW, kH);
    const TextureCache& textures = out.renderer().textures();
    draw(out);
    int made = textures.rasterizations();
    // 4 units now come to 4 x 192 / 10.004 = 76.77 pixels instead of 76.8, too little to be worth
    // a new picture.
    camera->setOrthographicSize(5.002f);  // a tenth of a pixel smaller: the same picture
    draw(out);
    EXPECT_EQ(textures.rasterizations(), made);
    // 192 / 9.6 = 20 pixels a unit, so the ball is 80 across instead of 76.8.
    camera->setOrthographicSize(4.8f);  // 4% bigger: three pixels wider
    draw(out);
    EXPECT_EQ(textures.rasterizations(), made + 1) << "not the old picture stretched";
}

TEST_F(SdlRendererTest, MirroredTurnedSpriteShowsItsNotchOnTheMirroredSide) {
    SpriteDef def;
    def.shape = SpriteShapeKind::Polygon;
    def.points = {{-2, -2}, {2, -2}, {2, 0}, {0, 0}, {0, 2}, {-2, 2}};  // top-right missing
    def.size = {4, 4};
    def.fill = {1, 1, 0, 1};
    Sprite sprite = make("L", def);
    SpriteRenderer* r = place(sprite, {0, 0, 0});
    // The scale applies before the turn. Without the mirroring the notch would sit over the second
    // place checked below and the first would be filled, so the two checks together tell the cases
    // apart.
    r->transform().setLocalScale({-1, 1, 1});  // the notch at the top-left
    r->transform().setLocalRotation(30);
    OffscreenRenderer out(kW, kH);
    draw(out);
    const int d = static_cast<int>(kPpu);
    // Turned 30 degrees further counter-clockwise, the top-left notch stays above the
    // middle on the left, and the filled top-right stays filled.
    EXPECT_TRUE(looks(out.pixel(54 - d, 96 - d / 2), kSky)) << "the notch";
    EXPECT_TRUE(looks(out.pixel(54 + d / 2, 96 - d), {1, 1, 0, 1})) << "the filled top-right";
    EXPECT_TRUE(looks(out.pixel(54, 96 + d), {1, 1, 0, 1})) << "the filled bottom";
}

// Works on a raster made by hand, with no sprite or renderer. The blue corner shows where the
// picture's top left ends up, which tells a turn from a mirroring.
TEST(TurnRaster, TurnsMirrorsAndKeepsTheCoverage) {
    // A 20 x 10 red picture with a blue square in its top-left corner.
    SpriteRaster source;
    source.width = source.contentWidth = 20;
    source.height = source.contentHeight = 10;
    // 20 x 10 pixels, opaque red.
    source.pixels.assign(200, 0xFFFF0000u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.pixels[static_cast<std::size_t>(y) * 20 + x] = 0xFF0000FFu;
    struct Case {
        float degrees;
        bool mirrored;
        int blueX, blueY;  // where the blue corner lands, as a fraction (0 or 1) of the picture
    };
    // Turns go counter-clockwise: 90 degrees takes the top left to the bottom left. Mirroring
    // swaps top and bottom before the turn, so with 90 degrees the corner goes to the bottom left
    // first and then to the bottom right.
    for (Case c : {Case{0, false, 0, 0}, Case{90, false, 0, 1}, Case{180, false, 1, 1},
                   Case{0, true, 0, 1}, Case{90, true, 1, 1}}) {
        SpriteRaster out;
        turnRaster(source, c.degrees * 3.14159265f / 180, c.mirrored, out);
        SCOPED_TRACE(::testing::Message() << c.degrees << (c.mirrored ? " mirrored" : ""));
        const bool sideways = c.degrees == 90;
        // One clear pixel on each side makes 20 x 10 into 22 x 12, and a quarter turn swaps the
        // two.
        EXPECT_EQ(out.width, sideways ? 12 : 22);
        EXPECT_EQ(out.height, sideways ? 22 : 12);
        // Two pixels in from the chosen corner: past the clear border and inside the 4 x 4 blue
        // square.
        int x = c.blueX ? out.width - 3 : 2, y = c.blueY ? out.height - 3 : 2;
        EXPECT_EQ(out.pixels[static_cast<std::size_t>(y) * out.width + x], 0xFF0000FFu);
        EXPECT_EQ(out.pixels[static_cast<std::size_t>(out.height / 2) * out.width + out.width / 2],
                  0xFFFF0000u);
        EXPECT_EQ(out.pixels[0], 0u) << "a clear pixel of room";
    }
    SpriteRaster out;
    // Half a radian, about 29 degrees, so that no edge falls along the pixel rows.
    turnRaster(source, 0.5f, false, out);
    double cover = 0;
    int soft = 0;
    for (std::uint32_t p : out.pixels) {
        // Alpha as a fraction is the share of a pixel covered, so the sum is the area: 20 x 10 =
        // 200, give or take 2 percent.
        cover += (p >> 24) / 255.0;
        soft += (p >> 24) > 0 && (p >> 24) < 255;
    }
    EXPECT_NEAR(cover, 200, 4) << "turning keeps the picture's area";
    EXPECT_GT(soft, 20) << "its turned edges are soft";
}

struct RasterCase {
    const char* name;
    SpriteShapeKind shape;
    bool cornerFilled;  // the corner of the bounding box
};

class RasterTest : public ::testing::TestWithParam<RasterCase> {};

// One unit at 40 pixels with 2 of padding on either side makes 44; the shape covers columns and
// rows 2 to 41.
TEST_P(RasterTest, ShapeFillsItsInsideWithSoftEdges) {
    SpriteDef def;
    def.shape = GetParam().shape;
    def.size = {1, 1};
    // Set for every shape, though the plain box has to keep its square corner.
    def.cornerRadius = 0.3f;
    if (def.shape == SpriteShapeKind::Polygon)
        def.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0}, {-0.5f, 0.5f}};
    Sprite sprite("S", def);
    SpriteRaster raster;
    rasterizeSprite(sprite, requestAt(40, 2), raster);
    ASSERT_EQ(raster.width, 44);
    ASSERT_EQ(raster.height, 44);
    auto alpha = [&](int x, int y) {
        return raster.pixels[static_cast<std::size_t>(y) * 44 + x] >> 24;
    };
    EXPECT_EQ(alpha(22, 30), 255u) << "the middle of the lower half";
    EXPECT_EQ(alpha(0, 0), 0u) << "the padding";
    // For shapes with a cut or round corner this asks just that the pixel is not fully opaque.
    EXPECT_EQ(alpha(2, 41) == 255u, GetParam().cornerFilled) << "the bottom-left corner";
    if (def.shape == SpriteShapeKind::Polygon) {
        // The polygon's top side dips to its middle in a V, and this pixel is 4 below the top in
        // the centre of it.
        EXPECT_EQ(alpha(22, 6), 0u) << "the notch";
    }
    // Some pixel on the left edge is only partly covered: the edge is soft.
    bool soft = false;
    for (int y = 0; y < 44; ++y) soft |= alpha(2, y) > 0 && alpha(2, y) < 255;
    for (int x = 0; x < 44; ++x) soft |= alpha(x, 2) > 0 && alpha(x, 2) < 255;
    // The box's edges fall exactly on pixel borders, so it may have no soft pixel.
    EXPECT_TRUE(soft || def.shape == SpriteShapeKind::Box);
}

// The inside away from the edges is filled a run of pixels at a time: a gradient across
// still changes pixel by pixel there, and one from top to bottom row by row.
TEST_P(RasterTest, AGradientRunsThroughTheWholeInside) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "top to bottom" : "left to right");
        SpriteDef def;
        def.shape = GetParam().shape;
        def.size = {2, 2};
        def.cornerRadius = 0.3f;
        // A plain square this time, with no notch, so that the places looked at are inside.
        if (def.shape == SpriteShapeKind::Polygon)
            def.points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        def.gradient = SpriteGradient{{1, 0, 0, 1}, {0, 0, 1, 1}, vertical};
        def.outline = Color{0, 1, 0, 1};
        def.outlineWidth = 0.05f;  // 2 pixels
        Sprite sprite("S", def);
        // The padding is left at its default, so sizes are taken from the raster and not written
        // as numbers.
        RasterRequest request;
        request.pixelsPerUnit = {40, 40};
        request.strokeScale = 40;
        SpriteRaster raster;
        rasterizeSprite(sprite, request, raster);
        auto red = [&](int x, int y) {
            return (raster.pixels[static_cast<std::size_t>(y) * raster.width + x] >> 16) & 0xFF;
        };
        const int mid = raster.width / 2;
        // The circle's radius is 40 pixels including the outline, so 12 from the middle stays
        // clear of both edge and outline.
        const int a = mid - 12, b = mid + 12;  // well inside, for the circle too
        if (vertical) {
            EXPECT_EQ(red(a, mid), red(b, mid)) << "one row, one colour";
            // The gradient changes by about 3 steps of 255 a row, so two neighbouring rows have to
            // differ; a run filled with one colour would make them equal.
            EXPECT_LT(red(mid, a), red(mid, a + 1)) << "each row a little redder";
            EXPECT_GT(red(mid, b), red(mid, a) + 50) << "from red below to blue above";
        } else {
            EXPECT_GT(red(a, mid), red(a + 1, mid)) << "each pixel a little bluer";
            // 24 pixels apart come to about 76 steps, comfortably over 50.
            EXPECT_GT(red(a, mid), red(b, mid) + 50) << "red on the left, blue on the right";
            EXPECT_EQ(red(mid, a), red(mid, b)) << "one column, one colour";
        }
    }
}

// Each pixel of a part of `whole` asked for (clamped to the picture) is the whole
// picture's pixel there.
void expectPartOf(const Sprite& sprite, RasterRequest request, const SpriteRaster& whole,
                  RasterPart part) {
    // An ASSERT that fails here ends this function alone and the caller goes on to its next part,
    // so the trace is needed to tell which part failed.
    SCOPED_TRACE(::testing::Message() << "part " << part.x << "," << part.y << " " << part.width
                                      << " x " << part.height);
    // request was taken by value, so the caller's stays a request for the whole picture.
    request.part = part;
    SpriteRaster held;
    rasterizeSprite(sprite, request, held);
    // A part may start before the picture or end after it: in a picture 84 x 44, x -5 with width
    // 12 holds columns 0 to 6, and x 70 with width 40 holds 14 columns.
    const int x0 = std::clamp(part.x, 0, whole.width - 1),
              y0 = std::clamp(part.y, 0, whole.height - 1);
    ASSERT_EQ(held.left, x0);
    ASSERT_EQ(held.top, y0);
    ASSERT_EQ(held.width, std::min(part.x + part.width, whole.width) - x0);
    ASSERT_EQ(held.height, std::min(part.y + part.height, whole.height) - y0);
    // The part still carries the full picture's size, beside its own place and size.
    EXPECT_EQ(held.wholeWidth, whole.width);
    EXPECT_EQ(held.wholeHeight, whole.height);
    ASSERT_EQ(held.pixels.size(), static_cast<std::size_t>(held.width) * held.height);
    int differ = 0;
    for (int y = 0; y < held.height; ++y)
        for (int x = 0; x < held.width; ++x)
            differ += held.pixels[static_cast<std::size_t>(y) * held.width + x] !=
                      whole.pixels[static_cast<std::size_t>(y0 + y) * whole.width + x0 + x];
    EXPECT_EQ(differ, 0) << "pixels unlike the whole picture's";
}

// A part of a picture (what shows of a backdrop cut off at its rect) holds the very
// pixels the whole picture has there: inside, across the edges and outline, with a
// gradient across, and reaching past the picture.
TEST_P(RasterTest, APartOfThePictureIsTheWholePicturesPixelsThere) {
    SpriteDef def;
    def.shape = GetParam().shape;
    def.size = {2, 1};
    def.cornerRadius = 0.3f;
    if (def.shape == SpriteShapeKind::Polygon)
        def.points = {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {0, 0}, {-1, 0.5f}};
    def.gradient = SpriteGradient{{1, 0, 0, 1}, {0, 0, 1, 1}, false};
    def.outline = Color{0, 1, 0, 1};
    def.outlineWidth = 0.05f;
    Sprite sprite("S", def);
    // 2 x 1 units at 40 pixels with 2 of padding on either side make 84 x 44.
    const RasterRequest request = requestAt(40, 2);
    SpriteRaster whole;
    rasterizeSprite(sprite, request, whole);
    ASSERT_EQ(whole.width, 84);
    // One part inside, a strip along the top, one past the bottom-right corner, and one that
    // starts before the top-left corner.
    for (RasterPart part : {RasterPart{30, 10, 20, 12}, RasterPart{0, 0, 84, 5},
                            RasterPart{70, 30, 40, 40}, RasterPart{-5, -5, 12, 50}})
        expectPartOf(sprite, request, whole, part);
}

TEST(SpriteLayers, APartOfAPictureOfPartsIsTheWholePicturesPixelsThere) {
    // Layers inside the part, cut by it, beside it, and one reaching past the picture.
    std::string error;
    auto sprite = makeSprite("Picture", nlohmann::json::parse(R"({
        "size": [2, 1], "color": [0.2, 0.6, 0.2], "layers": [
          {"size": [0.5, 0.5], "color": [1, 0, 0], "offset": [-0.5, 0]},
          {"size": [0.5, 0.5], "color": [0, 0, 1], "offset": [1, 0]},
          {"size": [0.6, 0.3], "shape": "circle", "color": [1, 1, 0, 0.5], "offset": [0.2, -0.3]},
          {"size": [0.2, 0.2], "color": [0, 0, 0], "offset": [0.3, -0.3]}]})"),
                             error);
    ASSERT_NE(sprite, nullptr) << error;
    // Makes 102 x 52 with the padding, so the third part below, columns 90 to 109, runs past the
    // right side.
    const RasterRequest request = requestAt(50, 1);
    SpriteRaster whole;
    rasterizeSprite(*sprite, request, whole);
    for (RasterPart part : {RasterPart{20, 10, 30, 20}, RasterPart{45, 0, 10, 52},
                            RasterPart{90, 20, 20, 10}, RasterPart{55, 25, 25, 25}})
        expectPartOf(*sprite, request, whole, part);
}

// Layers are laid on in the order of the list, and what goes past the box is cut off.
TEST(SpriteLayers, PartsDrawOverTheShapeAtTheirOffsetsClippedToIt) {
    // A clear 2 x 1 box with a red square on its left and a blue one half over its right
    // edge, at 20 pixels a unit.
    std::string error;
    auto sprite = makeSprite("Picture", nlohmann::json::parse(R"({
        "size": [2, 1], "color": [0, 0, 0, 0], "layers": [
          {"size": [0.5, 0.5], "color": [1, 0, 0], "offset": [-0.5, 0]},
          {"size": [0.5, 0.5], "color": [0, 0, 1], "offset": [1, 0]},
          {"size": [0.25, 0.25], "color": [0, 1, 0, 0.5], "offset": [-0.5, 0]}]})"),
                             error);
    ASSERT_NE(sprite, nullptr) << error;
    RasterRequest request;
    request.pixelsPerUnit = {20, 20};
    request.strokeScale = 20;
    request.padding = 0;
    SpriteRaster raster;
    rasterizeSprite(*sprite, request, raster);
    ASSERT_EQ(raster.width, 40);
    ASSERT_EQ(raster.height, 20);
    auto at = [&](int x, int y) { return raster.pixels[static_cast<std::size_t>(y) * 40 + x]; };
    // Red covers columns and rows 5 to 14, and green a smaller square in its middle from about 8
    // to 12; row 6 is above the green.
    EXPECT_EQ(at(12, 6), 0xFFFF0000u) << "the red part, beside the green one";
    EXPECT_EQ(at(10, 10) >> 24, 255u) << "half-clear green over red stays opaque";
    // Half of each colour is about 127, so 100 shows that both are there.
    EXPECT_GT((at(10, 10) >> 8) & 0xFF, 100u) << "and mixes in the green";
    EXPECT_GT((at(10, 10) >> 16) & 0xFF, 100u) << "over the red";
    // Blue would cover columns 35 to 44 but the picture ends at 39.
    EXPECT_EQ(at(36, 10), 0xFF0000FFu) << "the blue part inside the box";
    EXPECT_EQ(at(25, 10), 0u) << "between the parts the box is clear";
    EXPECT_EQ(at(2, 2), 0u);
}

// Runs every TEST_P of RasterTest once for each of these shapes.
INSTANTIATE_TEST_SUITE_P(Shapes, RasterTest,
                         ::testing::Values(RasterCase{"Box", SpriteShapeKind::Box, true},
                                           RasterCase{"Rounded", SpriteShapeKind::RoundedBox,
                                                      false},
                                           RasterCase{"Circle", SpriteShapeKind::Circle, false},
                                           RasterCase{"Concave", SpriteShapeKind::Polygon, true}),
                         [](const auto& c) { return std::string(c.param.name); });

// SDL_Point serves as a pair here: x is the width and y the height.
class ScreenshotSizeTest : public SdlRendererTest,
                           public ::testing::WithParamInterface<SDL_Point> {};

// The scene holds the camera alone, as the size of the file's picture is the one thing asked for.
// The width in the file name keeps the two cases apart.
TEST_P(ScreenshotSizeTest, PictureHasTheScreenSize) {
    auto path =
        std::filesystem::temp_directory_path() /
        ("rl_shot_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam().x) + ".png");
    ASSERT_TRUE(saveScreenshot(engine, path.string(), GetParam().x, GetParam().y));
    SDL_Surface* s = IMG_Load(path.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, GetParam().x);
    EXPECT_EQ(s->h, GetParam().y);
    SDL_FreeSurface(s);
    std::filesystem::remove(path);
}

// Both have the shape 9 to 16, the second at twice the size of the first.
INSTANTIATE_TEST_SUITE_P(Phones, ScreenshotSizeTest,
                         ::testing::Values(SDL_Point{540, 960}, SDL_Point{1080, 1920}));

}  // namespace
}  // namespace rl::test
