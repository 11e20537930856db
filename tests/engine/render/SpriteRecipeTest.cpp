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

class SpriteRecipeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerCoreTypes(registry());
        registerRenderTypes(registry());
    }
};

// Every place's recipes, as the game scene writes them.
std::vector<json> everyRecipe() {
    std::vector<json> all;
    for (std::string_view place : art::placeNames()) {
        const std::string name(place);
        all.push_back({{"kind", "sprite"},
                       {"recipe", "farHills"},
                       {"place", name},
                       {"color", {0.5, 0.6, 0.7}}});
        all.push_back({{"kind", "sprite"},
                       {"recipe", "nearHills"},
                       {"place", name},
                       {"color", {0.3, 0.4, 0.5}}});
        json fill = {{"kind", "sprite"},
                     {"recipe", "floorFill"},
                     {"place", name},
                     {"ground", {{0.2, 0.1, 0.1}, {0.5, 0.4, 0.3}}},
                     {"squash", 1.2}};
        if (place == "meadow" || place == "dusk" || place == "night" || place == "forest")
            fill["edge"] = {0.4, 0.8, 0.2};
        all.push_back(fill);
    }
    all.push_back({{"kind", "sprite"}, {"recipe", "stars"}, {"size", {12, 12}}, {"seed", 20}});
    return all;
}

TEST_F(SpriteRecipeTest, EveryPlaceIsDrawnInsideItsPictureTheSameEachTime) {
    for (const json& d : everyRecipe()) {
        SCOPED_TRACE(d.dump());
        std::string error;
        auto sprite = makeSprite("S", d, error);
        ASSERT_NE(sprite, nullptr) << error;
        EXPECT_EQ(sprite->recipe(), d) << "the sprite keeps the scene's short description";
        const auto& layers = sprite->def().layers;
        ASSERT_GE(layers.size(), 1u);
        ASSERT_LE(layers.size(), 64u);
        // A strip's art stands on its foot and stays under its top (a tile's hangs from its
        // top, the floor's line, where leaves and grass may stand over it); it reaches up
        // past the picture's middle.
        const Bounds box = sprite->bounds();
        float top = -1e9f;
        for (const SpriteLayer& layer : layers)
            top = std::max(top, layer.offset.y + layer.sprite->bounds().max().y);
        if (d["recipe"] == "farHills" || d["recipe"] == "nearHills") {
            EXPECT_LE(top, box.max().y + 1e-4f);
        }
        EXPECT_GT(top, box.center.y);

        auto again = makeSprite("S", d, error);
        ASSERT_EQ(again->def().layers.size(), layers.size());
        for (std::size_t i = 0; i < layers.size(); ++i)
            EXPECT_EQ(again->def().layers[i].sprite->def().points, layers[i].sprite->def().points);
    }
}

TEST_F(SpriteRecipeTest, TheArtsRandomNumbersArePythonsForTheSameSeed) {
    // The pictures were designed with Python's random.Random(seed): the same numbers give
    // the same hills, trees and stars.
    art::ArtRandom four(4);
    EXPECT_DOUBLE_EQ(four.random(), 0.23604808973743452);
    EXPECT_DOUBLE_EQ(four.random(), 0.1031660342307158);
    EXPECT_DOUBLE_EQ(four.random(), 0.396058242610681);
    art::ArtRandom twenty(20);
    for (std::size_t expected : {1, 2, 0, 2, 4, 1, 0, 3}) EXPECT_EQ(twenty.below(5), expected);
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
    rasterizeSprite(*meadow, requestAt(10, 0), raster);
    ASSERT_EQ(raster.width, 160);
    ASSERT_EQ(raster.height, 40);
    auto at = [&](int x, int y) { return raster.pixels[static_cast<std::size_t>(y) * 160 + x]; };
    EXPECT_EQ(at(40, 27), 0xFF0000FFu) << "the ridge";
    EXPECT_EQ(at(40, 1), 0u) << "over it, clear";
}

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
    ASSERT_EQ(kept->def().layers.size(), 64u);
    for (std::size_t i = 0; i < 64; ++i) {
        EXPECT_EQ(kept->def().layers[i].offset, made->def().layers[i].offset);
        EXPECT_EQ(kept->def().layers[i].sprite->def().points,
                  made->def().layers[i].sprite->def().points);
    }
    EXPECT_EQ(kept->recipe(), made->recipe());
}

#define SPRITE_AT(line3) "{\"assets\": {\n \"Hill\": {\"kind\": \"sprite\",\n  " line3 "}}}"

const scenetest::BadCase kBadRecipes[] = {
    {"unknown recipe", SPRITE_AT("\"recipe\": \"mountains\""), 3, "recipe",
     "asset 'Hill': 'recipe' must be one of farHills, nearHills, floorFill, stars"},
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
     4, "squash", "asset 'Hill': 'squash' must be a number above 0, at most 10"},
    {"seed not whole", SPRITE_AT("\"recipe\": \"stars\", \"size\": [12, 12],\n \"seed\": 2.5"), 4,
     "seed", "asset 'Hill': 'seed' must be a whole number 0..4294967295"},
    {"stars in too small a box",
     SPRITE_AT("\"recipe\": \"stars\", \"seed\": 1,\n \"size\": [1, 12]"), 4, "size",
     "asset 'Hill': 'size' must be two numbers 2.5..100 (world units)"},
    {"a recipe as a layer", SPRITE_AT("\"layers\": [\n {\"recipe\": \"stars\"}]"), 4, "recipe",
     "asset 'Hill': layer 0: 'recipe' is not a key of a layer; make the recipe a sprite of its "
     "own and name it ({\"sprite\": \"Name\"})"},
};

class BadRecipeTest : public SpriteRecipeTest,
                      public ::testing::WithParamInterface<scenetest::BadCase> {};

TEST_P(BadRecipeTest, NamesFileLineKeyAndWhatWasWanted) {
    scenetest::expectReported(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, BadRecipeTest, ::testing::ValuesIn(kBadRecipes),
                         scenetest::caseName);

}  // namespace
}  // namespace rl::test
