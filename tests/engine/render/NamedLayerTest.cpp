// Pictures drawn from other sprites of the scene: a layer {"sprite": "Name"} draws that
// sprite as it is, its own layers and all, at its offset and scale.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/CoreTypes.h"
#include "engine/core/Registry.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRaster.h"
#include "engine/scene/SceneCache.h"
#include "engine/scene/SceneCompiler.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/scene/BadSceneCase.h"

namespace rl::test {
namespace {

// Checks layers that draw another sprite of the scene by its name, from the scene text through to
// the pixels. The first test parses a scene and rasterizes the result; the second sends the same
// scene text through compile, encode and decode and looks at the layers that come back. A table of
// faulty scenes then drives a parameterised test that compares the reported error with the
// expected one. The fixture fills the shared type registry before each test, and the tests parse
// or compile only after that.
class NamedLayerTest : public ::testing::Test {
  protected:
    // The parameterised cases run this too, since their fixture inherits it.
    void SetUp() override {
        registerCoreTypes(registry());
        registerRenderTypes(registry());
    }
};

// A red dot 1 unit across with a blue square 0.2 across in its middle, drawn as it is on
// the left of a clear 4 x 2 picture and one and a half times its size on the right.
constexpr const char* kPictureScene = R"({"assets": {
  "Picture": {"kind": "sprite", "size": [4, 2], "color": [0, 0, 0, 0], "layers": [
    {"sprite": "Dot", "offset": [-1, 0]},
    {"sprite": "Dot", "offset": [1, 0], "scale": 1.5}]},
  "Dot": {"kind": "sprite", "shape": "circle", "size": [1, 1], "color": [1, 0, 0], "layers": [
    {"size": [0.2, 0.2], "color": [0, 0, 1]}]}}})";

// At 20 pixels a unit with no padding the 4 x 2 picture becomes 80 x 40. The points looked at are
// chosen just inside or just outside the edges of the two dots and their squares, so that a wrong
// scale or offset changes at least one of them.
TEST_F(NamedLayerTest, ALayerDrawsTheNamedSpriteWithItsLayersAtItsScale) {
    SceneParseResult parsed = parseScene(kPictureScene, "pictures.scene.json");
    ASSERT_TRUE(parsed) << parsed.error.what();
    // The cast gives null both for an asset that is not found and for one that is no Sprite, so
    // the one check below covers both.
    const auto* picture = dynamic_cast<const Sprite*>(parsed.scene->findAsset("Picture"));
    ASSERT_NE(picture, nullptr);
    SpriteRaster raster;
    rasterizeSprite(*picture, requestAt(20, 0), raster);
    // The lookup below has these sizes written into it, so the test has to stop here if they
    // differ.
    ASSERT_EQ(raster.width, 80);
    ASSERT_EQ(raster.height, 40);
    // The picture's pixel at (x, y) units from its middle, y up.
    auto at = [&](float x, float y) {
        // Moves the origin to the top-left corner and turns y downwards: (-1, 0) gives column 20,
        // row 20. The point has to lie inside the picture, as nothing is clamped.
        int px = static_cast<int>((x + 2) * 20), py = static_cast<int>((1 - y) * 20);
        return raster.pixels[static_cast<std::size_t>(py) * 80 + px];
    };
    // Pixels read as alpha, red, green, blue from the high byte down, so this is opaque blue and
    // 0xFFFF0000 is opaque red.
    EXPECT_EQ(at(-1, 0), 0xFF0000FFu) << "the dot's own layer in its middle";
    EXPECT_EQ(at(-1, 0.3f), 0xFFFF0000u) << "the dot around it";
    // The unscaled square ends 0.1 from the dot's middle, so 0.15 is outside it.
    EXPECT_EQ(at(-1.15f, 0), 0xFFFF0000u) << "past the square's side";
    EXPECT_EQ(at(-1, 0.6f), 0u) << "past the dot's edge";
    // 0.13 from the middle: outside a square of half-width 0.1, inside one scaled to 0.1 x 1.5 =
    // 0.15.
    EXPECT_EQ(at(1.13f, 0), 0xFF0000FFu) << "the square, scaled, reaches further";
    // The scaled dot's radius is 0.75, while 0.65 would be clear at the plain radius of 0.5.
    EXPECT_EQ(at(1, 0.65f), 0xFFFF0000u) << "and so does the dot";
    // The dots cover x from -1.5 to -0.5 and from 0.25 to 1.75.
    EXPECT_EQ(at(0, 0), 0u) << "between the dots the picture is clear";
}

// Rendering plays no part here: the test asks whether a layer's link to its sprite, its scale and
// its offset survive being written to bytes and read back. The decoder is given the same source
// text as the encoder.
TEST_F(NamedLayerTest, TheCompiledSceneKeepsThePicturesLayers) {
    scene::JsonDocument doc;
    SceneError error;
    ASSERT_TRUE(scene::parseJson(kPictureScene, "pictures.scene.json", doc, error));
    scene::CompiledScene compiled;
    ASSERT_TRUE(scene::compileScene(doc, compiled, error)) << error.what();
    const std::string bytes = scene::encodeScene(doc, compiled, kPictureScene);
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<scene::CompiledScene> decoded = scene::decodeScene(bytes, kPictureScene);
    ASSERT_NE(decoded, nullptr);
    const auto* picture = dynamic_cast<const Sprite*>(decoded->assets.at("Picture"));
    ASSERT_NE(picture, nullptr);
    // Stops the test before layers[1] is read if a layer was lost.
    ASSERT_EQ(picture->def().layers.size(), 2u);
    const SpriteLayer& right = picture->def().layers[1];
    EXPECT_EQ(right.sprite->name(), "Dot");
    // The named sprite is reached with its own layer, the blue square, and not as a bare shape.
    EXPECT_EQ(right.sprite->def().layers.size(), 1u);
    EXPECT_FLOAT_EQ(right.scale, 1.5f);
    EXPECT_EQ(right.offset, (Vec2{1, 0}));
}

const scenetest::BadCase kBadLayers[] = {
    {"no such asset",
     "{\"assets\": {\n \"Pic\": {\"kind\": \"sprite\", \"layers\": [\n  {\"sprite\": \"Dott\"}]}}}",
     3, "sprite",
     "asset 'Pic': layer 0: 'sprite' wants the name of a sprite of the scene; there is no asset "
     "'Dott'"},
    {"not a sprite",
     "{\"assets\": {\"Hill\": {\"kind\": \"path\", \"points\": [[0, 0], [1, 1]]},\n"
     " \"Pic\": {\"kind\": \"sprite\", \"layers\": [{\"size\": [1, 1]},\n"
     "  {\"sprite\": \"Hill\"}]}}}",
     3, "sprite",
     "asset 'Pic': layer 1: 'sprite' wants the name of a sprite of the scene; 'Hill' is not a "
     "sprite"},
    {"a key a named layer does not take",
     "{\"assets\": {\"Dot\": {\"kind\": \"sprite\"},\n"
     " \"Pic\": {\"kind\": \"sprite\", \"layers\": [{\"sprite\": \"Dot\",\n"
     "  \"color\": [1, 0, 0]}]}}}",
     3, "color",
     "asset 'Pic': layer 0: 'color' is not a key of a layer that names a sprite (sprite, offset, "
     "scale)"},
    {"scale out of range",
     "{\"assets\": {\"Dot\": {\"kind\": \"sprite\"},\n"
     " \"Pic\": {\"kind\": \"sprite\", \"layers\": [{\"sprite\": \"Dot\",\n"
     "  \"scale\": 101}]}}}",
     3, "scale", "asset 'Pic': layer 0: 'scale' must be a number above 0, at most 100"},
    {"drawn more than three deep",
     "{\"assets\": {\"Dot\": {\"kind\": \"sprite\", \"layers\": [{\"size\": [1, 1]}]},\n"
     " \"Pic\": {\"kind\": \"sprite\", \"layers\": [{\"sprite\": \"Dot\"}]},\n"
     " \"Wall\": {\"kind\": \"sprite\", \"layers\": [{\"sprite\": \"Dot\"},\n"
     "  {\"sprite\": \"Pic\"}]}}}",
     4, "sprite",
     "asset 'Wall': layer 1: 'sprite' names 'Pic', whose layers have layers of their own (a "
     "layer's layers may not)"},
    {"drawn from itself",
     "{\"assets\": {\n \"Pic\": {\"kind\": \"sprite\", \"layers\": [{\"sprite\": \"Pic\"}]}}}", 2,
     "Pic", "asset 'Pic': it is made from itself"},
    {"drawn from each other",
     "{\"assets\": {\n \"A\": {\"kind\": \"sprite\", \"layers\": [{\"sprite\": \"B\"}]},\n"
     " \"B\": {\"kind\": \"sprite\", \"layers\": [{\"sprite\": \"A\"}]}}}",
     3, "B", "asset 'B': it is made from 'A', which is made from 'B' in turn"},
};

// The parameter comes through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class BadLayerTest : public NamedLayerTest,
                     public ::testing::WithParamInterface<scenetest::BadCase> {};

// The comparison is left to the shared helper, so a new faulty scene needs just a new row in the
// table.
TEST_P(BadLayerTest, NamesFileLineKeyAndWhatWasWanted) {
    scenetest::expectReported(GetParam());
}

// Makes one test of each row, named by caseName.
INSTANTIATE_TEST_SUITE_P(Table, BadLayerTest, ::testing::ValuesIn(kBadLayers), scenetest::caseName);

}  // namespace
}  // namespace rl::test
