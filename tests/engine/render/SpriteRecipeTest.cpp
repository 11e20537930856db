// Sprites drawn by our code from a recipe the scene names: the backdrop strips, floor tiles
// and stars of the background themes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/CoreTypes.h"
#include "engine/core/Registry.h"
#include "engine/render/ArtCanvas.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRaster.h"
#include "engine/render/ThemeArt.h"
#include "engine/scene/SceneCache.h"
#include "engine/scene/SceneCompiler.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/scene/BadSceneCase.h"

namespace rl::test {
namespace {

using nlohmann::json;

// Registers the core types and the render types before each test. BadRecipeTest derives from this
// class, so each row of its table gets the same set-up.
class SpriteRecipeTest : public ::testing::Test {
  protected:
    // Runs anew for each test, so both registrations are repeated when one process runs several
    // tests.
    void SetUp() override {
        registerCoreTypes(registry());
        registerRenderTypes(registry());
    }
};

// Every place's recipes, as the game scene writes them.
std::vector<json> everyRecipe() {
    // The list holds three entries for each place, then one stars, seven rims and one tyre. Twelve
    // places would make 3 * 12 + 9 = 45 descriptions.
    std::vector<json> all;
    for (std::string_view place : art::placeNames()) {
        const std::string name(place);
        // A braced list whose items are all pairs starting with a string becomes a JSON object,
        // while a list of numbers such as the colour becomes an array.
        all.push_back({{"kind", "sprite"},
                       {"recipe", "farHills"},
                       {"place", name},
                       {"color", {0.5, 0.6, 0.7}}});
        all.push_back({{"kind", "sprite"},
                       {"recipe", "nearHills"},
                       {"place", name},
                       {"color", {0.3, 0.4, 0.5}}});
        // The two ground colours start with numbers, not strings, so the nested braces stay an
        // array of two arrays. They are the soil's colour at the bottom, then at the top.
        json fill = {{"kind", "sprite"},
                     {"recipe", "floorFill"},
                     {"place", name},
                     {"ground", {{0.2, 0.1, 0.1}, {0.5, 0.4, 0.3}}},
                     {"squash", 1.2}};
        // The grass colour goes only to the places that have grass. It is required there and
        // refused elsewhere, as the "grass missing" and "grass on a floor without" rows below
        // show, so a new place with grass must be added to this condition or its floor would not
        // be made.
        if (place == "meadow" || place == "dusk" || place == "night" || place == "forest")
            fill["edge"] = {0.4, 0.8, 0.2};
        all.push_back(fill);
    }
    // The same size and seed as the stars in TheCompiledSceneKeepsTheDrawnLayers, which expects
    // exactly 64 layers from them. That is also the most the test below allows.
    all.push_back({{"kind", "sprite"}, {"recipe", "stars"}, {"size", {12, 12}}, {"seed", 20}});
    for (const char* style : {"alloy", "sport", "steel", "holes", "cap", "tractor", "dish"})
        all.push_back(
            {{"recipe", "rim"}, {"style", style}, {"radius", 0.2}, {"color", {0.9, 0.8, 0.1}}});
    // The tyre and the rims carry no "kind": they go straight to makeSprite, which has to build
    // them without it, and recipe() must then equal the description as given here.
    all.push_back({{"recipe", "tyre"}, {"radius", 0.4}, {"lugs", 10}, {"depth", 0.09}});
    return all;
}

// Makes each description into a sprite twice. The first is checked for its layers and its height,
// the second must match the first in its number of layers and in the points of each.
TEST_F(SpriteRecipeTest, EveryPlaceIsDrawnInsideItsPictureTheSameEachTime) {
    for (const json& d : everyRecipe()) {
        // Adds the whole description to any failure message in this round of the loop, which would
        // otherwise not tell which recipe failed.
        SCOPED_TRACE(d.dump());
        std::string error;
        auto sprite = makeSprite("S", d, error);
        ASSERT_NE(sprite, nullptr) << error;
        EXPECT_EQ(sprite->recipe(), d) << "the sprite keeps the scene's short description";
        const auto& layers = sprite->def().layers;
        // Each lug gives four corners of the outline, so the tyre of 10 lugs must have 40 points.
        // Its shape is in the outline and not in layers, so the layer checks and the second making
        // are skipped.
        if (d["recipe"] == "tyre") {  // a polygon of its lugs alone
            EXPECT_EQ(sprite->outline().size(), 4u * d["lugs"].get<std::size_t>());
            continue;
        }
        ASSERT_GE(layers.size(), 1u);
        ASSERT_LE(layers.size(), 64u);
        // A strip's art stands on its foot and stays under its top (a tile's hangs from its
        // top, the floor's line, where leaves and grass may stand over it); it reaches up
        // past the picture's middle.
        const Bounds box = sprite->bounds();
        // Starts far below any art, so the first layer always replaces it. A layer's bounds are in
        // its own coordinates, so its offset is added to get its height in the sprite.
        float top = -1e9f;
        for (const SpriteLayer& layer : layers)
            top = std::max(top, layer.offset.y + layer.sprite->bounds().max().y);
        if (d["recipe"] == "farHills" || d["recipe"] == "nearHills") {
            EXPECT_LE(top, box.max().y + 1e-4f);
        }
        // Holds for the stars and rims too, not only for the strips and tiles. The comparison is
        // strict: art that ends exactly at the middle fails.
        EXPECT_GT(top, box.center.y);

        auto again = makeSprite("S", d, error);
        // Must stop the test on a difference, since the loop uses one index for both lists. The
        // points are then compared without tolerance, so a recipe has to draw from its description
        // and seed alone.
        ASSERT_EQ(again->def().layers.size(), layers.size());
        for (std::size_t i = 0; i < layers.size(); ++i)
            EXPECT_EQ(again->def().layers[i].sprite->def().points, layers[i].sprite->def().points);
    }
}

// Cars of every kind of body: a cabin or none, a sloping nose and tail or square ones, and
// each model's trim.
const char* const kBodies[] = {
    R"({"recipe": "carBody", "color": [0.91, 0.255, 0.235], "size": [2, 0.45],
        "cabin": [0.42, 0.9, 0], "wheels": [0.3, 0.3, 1.4, 0.18], "nose": 0.12, "tail": 0.1,
        "corner": 0.1, "panes": 2, "lamp": "round", "doors": 1, "bumper": true})",
    R"({"recipe": "carBody", "color": [0.949, 0.718, 0.02], "size": [3, 0.95],
        "cabin": [0, 2.6, 0], "wheels": [0.32, 0.32, 2.2, 0.18], "corner": 0.14, "panes": 0,
        "lamp": "square", "band": [0.169, 0.169, 0.18], "bus": true, "bumper": true})",
    R"({"recipe": "carBody", "color": [0.847, 0.275, 0.169], "size": [2.4, 0.5],
        "cabin": [0.62, 0.8, 0.35], "wheels": [0.5, 0.3, 1.3, 0.18], "nose": 0.05,
        "corner": 0.06, "panes": 1, "lamp": "slit", "grille": true, "stripe": [1, 1, 1],
        "panel": [1, 1, 1], "flame": true, "bed": true, "van": true})",
};

// Stubs of cars with every part asked for: what does not fit is left out.
const char* const kStubs[] = {
    R"({"recipe": "carBody", "color": [0.5, 0.5, 0.5], "size": [0.3, 0.2],
        "cabin": [0.11, 0.1, -2], "wheels": [0.05, 3, 0.1, 0.05], "nose": 1, "tail": 1,
        "corner": 1, "panes": 2, "lamp": "square", "doors": 4, "bumper": true, "bed": true,
        "grille": true, "bus": true, "van": true, "flame": true, "band": [0, 0, 0],
        "stripe": [0, 0, 0], "panel": [0, 0, 0]})",
    R"({"recipe": "carBody", "color": [0.5, 0.5, 0.5], "size": [0.3, 0.2],
        "cabin": [0.1, 0.1, 0], "wheels": [0.05, 0.05, 0.1, 0.05], "cage": true})",
    R"({"recipe": "carBody", "color": [0.094, 0.698, 0.651], "size": [1.8, 0.3],
        "cabin": [0.35, 0.8, 0], "wheels": [0.38, 0.38, 1.3, 0.18], "nose": 0.1, "tail": 0.06,
        "corner": 0.08, "panes": 0, "lamp": "round", "cage": true})",
};

// The body is centred on the origin with its size as width and height, and the cabin's first
// number is added on top. Arches, lights and trim must not push the bounds beyond that box, and
// the outline must touch all four sides.
TEST_F(SpriteRecipeTest, ACarBodyKeepsInsideTheBoxOfItsCornersAndReachesEachSide) {
    // The shops lay their car pictures out by that box.
    for (const char* text : kBodies) {
        SCOPED_TRACE(text);
        const json d = json::parse(text);
        std::string error;
        auto body = makeSprite("Body", d, error);
        ASSERT_NE(body, nullptr) << error;
        // For the first body, size [2, 0.45] gives half = 1 and top = 0.225, and the cabin of 0.42
        // puts the roof at 0.645. The second has a cabin height of 0, so its roof is simply the
        // top, 0.475.
        const float half = d["size"][0].get<float>() / 2, top = d["size"][1].get<float>() / 2;
        const float roof = top + d["cabin"][0].get<float>();
        const Bounds b = body->bounds();
        EXPECT_NEAR(b.min().x, -half, 1e-4f);
        EXPECT_NEAR(b.max().x, half, 1e-4f);
        EXPECT_NEAR(b.min().y, -top, 1e-4f);
        EXPECT_NEAR(b.max().y, roof, 1e-4f);
        EXPECT_GE(body->def().layers.size(), 4u) << "arches, windows or trim, and the lights";
        // A polygon with n corners that does not cross itself splits into n - 2 triangles: 20
        // corners give 18. An outline that folds over itself when the nose, tail or wheel arches
        // change is likely to show up here as another count.
        EXPECT_EQ(body->triangles().size(), body->outline().size() - 2) << "a simple outline";
    }
    // These need only be built; their box is not checked. The first asks for a nose, tail and
    // corner of 1 and a front wheel of radius 3 on a body 0.3 long, so the recipe must cope with
    // parts larger than the car instead of refusing it.
    for (const char* text : kStubs) {
        SCOPED_TRACE(text);
        std::string error;
        auto stub = makeSprite("Stub", json::parse(text), error);
        ASSERT_NE(stub, nullptr) << error;
        EXPECT_GE(stub->def().layers.size(), 2u) << "the lights at least";
    }
}

TEST_F(SpriteRecipeTest, TheArtsRandomNumbersArePythonsForTheSameSeed) {
    // The pictures were designed with Python's random.Random(seed): the same numbers give
    // the same hills, trees and stars.
    art::ArtRandom four(4);
    // Each call moves the generator on, so these three lines hold only in this order and straight
    // after seeding.
    EXPECT_DOUBLE_EQ(four.random(), 0.23604808973743452);
    EXPECT_DOUBLE_EQ(four.random(), 0.1031660342307158);
    EXPECT_DOUBLE_EQ(four.random(), 0.396058242610681);
    art::ArtRandom twenty(20);
    // Python picks a whole number below 5 from three random bits and draws again on 5, 6 or 7, so
    // the number of draws depends on the values. A remainder or a scaled fraction would give
    // another sequence.
    for (std::size_t expected : {1, 2, 0, 2, 4, 1, 0, 3}) EXPECT_EQ(twenty.below(5), expected);
    // Follows the eight picks on the same generator, so it also shows that they used up as many
    // draws as Python's. Python computes a + (b - a) * random(), here -1 + 2 * 0.40674.
    EXPECT_DOUBLE_EQ(twenty.uniform(-1, 1), -0.1865194738829432);
}

TEST_F(SpriteRecipeTest, ARecipesColourAndPlaceShowInItsPixels) {
    // The meadow's near strip: its ridge in the main colour at the foot of the strip, the
    // sky clear above it.
    std::string error;
    auto meadow = makeSprite("Near", json::parse(R"({"recipe": "nearHills", "place": "meadow",
        "color": [0, 0, 1]})"),
                             error);
    ASSERT_NE(meadow, nullptr) << error;
    SpriteRaster raster;
    // Pixel checks need a picture of known size, so the two asserts after this pin it to 160 by 40
    // before any pixel is read.
    rasterizeSprite(*meadow, requestAt(10, 0), raster);
    ASSERT_EQ(raster.width, 160);
    ASSERT_EQ(raster.height, 40);
    // Pixels lie row after row, 160 to a row, with row 0 at the top: (40, 27) is element 27 * 160
    // + 40 = 4360.
    auto at = [&](int x, int y) { return raster.pixels[static_cast<std::size_t>(y) * 160 + x]; };
    // Pure blue was asked for, so the blue and alpha bytes are full and red and green are zero.
    // The exact value also means that no shading or edge blending may reach this pixel.
    EXPECT_EQ(at(40, 27), 0xFF0000FFu) << "the ridge";
    EXPECT_EQ(at(40, 1), 0u) << "over it, clear";
}

// Takes a scene through parsing, compiling, encoding and decoding, then compares the decoded
// sprite with the compiled one. Both encodeScene and decodeScene are given the same source text.
TEST_F(SpriteRecipeTest, TheCompiledSceneKeepsTheDrawnLayers) {
    constexpr const char* kScene = R"({"assets": {
      "Stars": {"kind": "sprite", "recipe": "stars", "size": [12, 12], "seed": 20}}})";
    scene::JsonDocument doc;
    SceneError error;
    ASSERT_TRUE(scene::parseJson(kScene, "stars.scene.json", doc, error));
    scene::CompiledScene compiled;
    ASSERT_TRUE(scene::compileScene(doc, compiled, error)) << error.what();
    const std::string bytes = scene::encodeScene(doc, compiled, kScene);
    std::unique_ptr<scene::CompiledScene> decoded = scene::decodeScene(bytes, kScene);
    ASSERT_NE(decoded, nullptr);
    const auto* made = dynamic_cast<const Sprite*>(compiled.assets.at("Stars"));
    const auto* kept = dynamic_cast<const Sprite*>(decoded->assets.at("Stars"));
    ASSERT_NE(kept, nullptr);
    // Checked before the loop, which counts to a fixed 64 and would otherwise read past a shorter
    // list.
    ASSERT_EQ(kept->def().layers.size(), 64u);
    // Offsets and points are compared exactly, so the encoded form must give back every number
    // unchanged, without rounding.
    for (std::size_t i = 0; i < 64; ++i) {
        EXPECT_EQ(kept->def().layers[i].offset, made->def().layers[i].offset);
        EXPECT_EQ(kept->def().layers[i].sprite->def().points,
                  made->def().layers[i].sprite->def().points);
    }
    // The short description has to survive beside the layers drawn from it, not be replaced by
    // them.
    EXPECT_EQ(kept->recipe(), made->recipe());
}

#define SPRITE_AT(line3) "{\"assets\": {\n \"Hill\": {\"kind\": \"sprite\",\n  " line3 "}}}"

const scenetest::BadCase kBadRecipes[] = {
    {"unknown recipe", SPRITE_AT("\"recipe\": \"mountains\""), 3, "recipe",
     "asset 'Hill': 'recipe' must be one of farHills, nearHills, floorFill, stars, carBody, tyre, "
     "rim"},
    {"unknown place", SPRITE_AT("\"recipe\": \"farHills\", \"color\": [1, 1, 1],\n \"place\": 3"),
     4, "place",
     "asset 'Hill': 'place' must be one of meadow, dusk, night, snow, desert, forest, city, "
     "beach, autumn, canyon, halloween, moon"},
    {"bad colour",
     SPRITE_AT("\"recipe\": \"nearHills\", \"place\": \"moon\",\n \"color\": [2, 0, 0]"), 4,
     "color", "asset 'Hill': 'color' must be the main colour [r, g, b] or [r, g, b, a], each 0..1"},
    {"a key the recipe does not take",
     SPRITE_AT("\"recipe\": \"nearHills\", \"place\": \"moon\",\n \"size\": [2, 2]"), 4, "size",
     "asset 'Hill': 'size' is not a key of a nearHills recipe (place, color)"},
    {"grass on a floor without",
     SPRITE_AT("\"recipe\": \"floorFill\", \"place\": \"desert\", \"squash\": 1,\n"
               " \"ground\": [[0, 0, 0], [1, 1, 1]],\n \"edge\": [1, 1, 1]"),
     5, "edge", "asset 'Hill': 'edge' is not a key of the floorFill of desert, which has no grass"},
    {"grass missing",
     SPRITE_AT("\"recipe\": \"floorFill\", \"place\": \"meadow\", \"squash\": 1,\n"
               " \"ground\": [[0, 0, 0], [1, 1, 1]]"),
     2, "Hill",
     "asset 'Hill': 'edge' must be the grass colour [r, g, b] or [r, g, b, a], each 0..1"},
    {"one ground colour",
     SPRITE_AT("\"recipe\": \"floorFill\", \"place\": \"moon\", \"squash\": 1,\n"
               " \"ground\": [[0, 0, 0]]"),
     4, "ground",
     "asset 'Hill': 'ground' must be two colours, the soil's at the bottom and at the top"},
    {"squash out of range",
     SPRITE_AT(
         "\"recipe\": \"floorFill\", \"place\": \"moon\", \"ground\": [[0, 0, 0], [1, 1, 1]],\n"
         " \"squash\": 0"),
     4, "squash", "asset 'Hill': 'squash' must be a number 0.1..10"},
    {"seed not whole", SPRITE_AT("\"recipe\": \"stars\", \"size\": [12, 12],\n \"seed\": 2.5"), 4,
     "seed", "asset 'Hill': 'seed' must be a whole number 0..4294967295"},
    {"stars in too small a box",
     SPRITE_AT("\"recipe\": \"stars\", \"seed\": 1,\n \"size\": [1, 12]"), 4, "size",
     "asset 'Hill': 'size' must be 2 numbers 2.5..100 (world units)"},
    {"a car's lamp",
     SPRITE_AT("\"recipe\": \"carBody\", \"color\": [1, 0, 0], \"size\": [2, 0.5],\n"
               " \"cabin\": [0.4, 1, 0], \"wheels\": [0.3, 0.3, 1.4, 0.2], \"lamp\": \"oval\""),
     4, "lamp", "asset 'Hill': 'lamp' must be one of round, square, slit"},
    {"a car without wheels",
     SPRITE_AT("\"recipe\": \"carBody\", \"color\": [1, 0, 0], \"size\": [2, 0.5],\n"
               " \"cabin\": [0, 1, 0], \"wheels\": [0.3, 0.3]"),
     4, "wheels",
     "asset 'Hill': 'wheels' must be 4 numbers 0.05..20 (back and front radius, wheelbase, "
     "clearance)"},
    {"three panes",
     SPRITE_AT("\"recipe\": \"carBody\", \"color\": [1, 0, 0], \"size\": [2, 0.5],\n"
               " \"cabin\": [0.4, 1, 0], \"wheels\": [0.3, 0.3, 1.4, 0.2], \"panes\": 3"),
     4, "panes", "asset 'Hill': 'panes' must be a whole number 0..2"},
    {"a flag not true or false",
     SPRITE_AT("\"recipe\": \"carBody\", \"color\": [1, 0, 0], \"size\": [2, 0.5],\n"
               " \"cabin\": [0.4, 1, 0], \"wheels\": [0.3, 0.3, 1.4, 0.2], \"bumper\": 1"),
     4, "bumper", "asset 'Hill': 'bumper' must be true or false"},
    {"lugs deeper than the tyre",
     SPRITE_AT("\"recipe\": \"tyre\", \"radius\": 0.3, \"lugs\": 10,\n \"depth\": 0.3"), 4, "depth",
     "asset 'Hill': 'depth' must be less than the radius"},
    {"a rim's style",
     SPRITE_AT("\"recipe\": \"rim\", \"radius\": 0.2, \"color\": [1, 1, 1],\n"
               " \"style\": \"wire\""),
     4, "style",
     "asset 'Hill': 'style' must be one of alloy, sport, steel, holes, cap, tractor, dish"},
    {"a recipe as a layer", SPRITE_AT("\"layers\": [\n {\"recipe\": \"stars\"}]"), 4, "recipe",
     "asset 'Hill': layer 0: 'recipe' is not a key of a layer; make the recipe a sprite of its "
     "own and name it ({\"sprite\": \"Name\"})"},
};

// The base is already a gtest Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class BadRecipeTest : public SpriteRecipeTest,
                      public ::testing::WithParamInterface<scenetest::BadCase> {};

// Handles one row per test, so a failing row does not keep the others from being checked.
TEST_P(BadRecipeTest, NamesFileLineKeyAndWhatWasWanted) {
    scenetest::expectReported(GetParam());
}

// ValuesIn takes the whole array, so a new row in kBadRecipes becomes a test without further
// changes; caseName supplies each test's name.
INSTANTIATE_TEST_SUITE_P(Table, BadRecipeTest, ::testing::ValuesIn(kBadRecipes),
                         scenetest::caseName);

}  // namespace
}  // namespace rl::test
