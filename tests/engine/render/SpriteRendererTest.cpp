/*
 * Checks what a SpriteRenderer reports as size and world bounds under scale, rotation, pivot and
 * flip, both directly and through the type registry, and then how sprites are made from JSON and
 * kept as bytes. The renderer tests hang a component on an object of the fixture, give it a sprite
 * and compare with values worked out by hand. The recipe tests go from JSON text to makeSprite,
 * and one goes on through writeSprite and readSprite. There described() turns each sprite into
 * text, so that two made apart can be compared in one step.
 */
#include "engine/render/SpriteRenderer.h"

#include <cstdint>
#include <sstream>

#include "tests/engine/render/RenderFixture.h"

namespace rl::test {
namespace {

class SpriteRendererTest : public RenderFixture {};

// The size is measured along the sprite's own axes and ignores rotation, while center and extents
// describe the box along the world axes. Extents are half widths, so an unrotated 2 x 1 sprite has
// extents (1, 0.5).
struct ScaleCase {
    Vec3 parentScale;
    Vec3 childScale;
    float parentRotation;
    Vec2 size;     // drawn size
    Vec2 center;   // of the world bounds
    Vec2 extents;  // of the world bounds
};

// A 2 x 1 sprite on a child at local (1, 0) of a parent at (10, 0).
const ScaleCase kScaleCases[] = {
    {{1, 1, 1}, {1, 1, 1}, 0, {2, 1}, {11, 0}, {1, 0.5f}},
    {{2, 3, 1}, {0.5f, 1, 1}, 0, {2, 3}, {12, 0}, {1, 1.5f}},
    {{-2, 1, 1}, {1, 1, 1}, 0, {4, 1}, {8, 0}, {2, 0.5f}},
    {{2, 1, 1}, {1, 1, 1}, 90, {4, 1}, {10, 2}, {0.5f, 2}},
};

// In the second case the child lands at 10 + 2 * 1 = 12 and the size is 2 * 2 * 0.5 by 1 * 3 * 1,
// or 2 x 3. A parent scale of -2 puts the child at 8 but leaves the size positive, 4 x 1. With a
// 90 degree turn the offset (2, 0) becomes (0, 2), so the center is (10, 2) and the extents swap
// to (0.5, 2) while the size stays 4 x 1.
TEST_F(SpriteRendererTest, SizeAndBoundsFollowTheParentScaleAndRotation) {
    Sprite sprite = box({2, 1});
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE("parent scale x " + std::to_string(c.parentScale.x) + ", rotation " +
                     std::to_string(c.parentRotation));
        GameObject* parent = object("Parent", {10, 0, 0});
        parent->transform().setLocalScale(c.parentScale);
        parent->transform().setLocalRotation(c.parentRotation);
        GameObject* child = object("Child", {1, 0, 0}, &parent->transform());
        child->transform().setLocalScale(c.childScale);
        auto* r = child->addComponent<SpriteRenderer>();
        r->setSprite(&sprite);
        EXPECT_NEAR(r->size().x, c.size.x, 1e-5f);
        EXPECT_NEAR(r->size().y, c.size.y, 1e-5f);
        Bounds b = r->bounds();
        EXPECT_NEAR(b.center.x, c.center.x, 1e-4f);
        EXPECT_NEAR(b.center.y, c.center.y, 1e-4f);
        EXPECT_NEAR(b.extents.x, c.extents.x, 1e-4f);
        EXPECT_NEAR(b.extents.y, c.extents.y, 1e-4f);
        // Each case builds its own Parent and Child, so the last pair is destroyed and a frame run
        // before the next begins.
        engine.destroy(parent);
        engine.frame(0);
    }
}

// With the pivot at the corner, the 2 x 1 sprite reaches right and up from (5, 5), which puts its
// center at (6, 5.5). Flipping mirrors it about the pivot, not about its middle, so the center
// moves to 5 - 1 = 4.
TEST_F(SpriteRendererTest, PivotAndFlipMoveTheBoundsNotTheSize) {
    Sprite sprite = box({2, 1}, {}, {0, 0});  // pivot at the bottom-left corner
    auto* r = object("S", {5, 5, 0})->addComponent<SpriteRenderer>();
    r->setSprite(&sprite);
    EXPECT_NEAR(r->bounds().center.x, 6, 1e-5f);
    EXPECT_NEAR(r->bounds().center.y, 5.5f, 1e-5f);
    r->setFlipX(true);
    EXPECT_NEAR(r->bounds().center.x, 4, 1e-5f);
    EXPECT_NEAR(r->size().x, 2, 1e-5f);
    EXPECT_FLOAT_EQ(sprite.bounds().extents.x, 1);  // the sprite's own units stay
}

// The 20 x 4 sprite at scale 0.5 measures 10 x 2. These products are exact in floats, so plain
// equality will do here.
TEST_F(SpriteRendererTest, DriverReadsSizeAndBoundsThroughTheRegistry) {
    Sprite sprite = box({20, 4});
    GameObject* o = object("Reference", {0, 0, 0});
    o->transform().setLocalScale({0.5f, 0.5f, 1});
    auto* r = o->addComponent<SpriteRenderer>();
    const TypeInfo* type = registry().typeOf(*r);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->isA(*registry().find("Component")));
    // The sprite is handed over as a pointer to its base, Asset, and the field has to accept it in
    // that form.
    EXPECT_TRUE(type->field("sprite")->set(r, Value(static_cast<const Asset*>(&sprite))));
    EXPECT_EQ(*type->field("size")->get(r).as<Vec2>(), (Vec2{10, 2}));
    // Bounds come out as a list of two corners, lowest first, and not as center and extents: a 10
    // x 2 box around the origin gives (-5, -1) and (5, 1).
    Value bounds = type->field("bounds")->get(r);
    auto* corners = bounds.as<ValueList>();
    ASSERT_NE(corners, nullptr);
    ASSERT_EQ(corners->size(), 2u);
    EXPECT_EQ(*(*corners)[0].as<Vec2>(), (Vec2{-5, -1}));
    EXPECT_EQ(*(*corners)[1].as<Vec2>(), (Vec2{5, 1}));
}

// The error is only a part of the expected message, so the wording around it may change without
// breaking a case.
struct RecipeCase {
    const char* json;
    const char* error;  // "" when the description is good
};

// The good polygon has a notch at (1, 0.3), so cutting it into triangles must cope with a corner
// that points inward. Errors inside a layer carry its index, counted from 0: the zero width in the
// second layer is reported as "layer 1".
const RecipeCase kRecipes[] = {
    {R"({"kind": "sprite", "shape": "box", "size": [2, 0.6], "color": [0.9, 0.2, 0.2, 1]})", ""},
    {R"({"shape": "circle", "size": [1, 1], "outline": [0, 0, 0]})", ""},
    {R"({"shape": "roundedBox", "size": [3, 1], "radius": 0.2,
         "gradient": {"from": [1, 1, 1], "to": [0, 0, 1], "direction": "horizontal"}})",
     ""},
    {R"({"shape": "polygon", "points": [[0, 0], [2, 0], [2, 1], [1, 0.3], [0, 1]]})", ""},
    {R"({"shape": "star"})", "'shape' must be one of"},
    {R"({"size": [2]})", "'size' must be two positive numbers"},
    {R"({"size": [0, 1]})", "'size' must be two positive numbers"},
    {R"({"color": [2, 0, 0]})", "'color' must be"},
    {R"({"shape": "polygon", "points": [[0, 0], [1, 1]]})", "'points' must list"},
    {R"({"shape": "polygon", "size": [1, 1], "points": [[0, 0], [1, 0], [0, 1]]})", "drop 'size'"},
    {R"({"gradient": {"from": [1, 1, 1]}})", "'gradient' must be"},
    {R"({"pixelsPerUnit": -5})", "'pixelsPerUnit' must be"},
    {R"({"size": [2, 1], "color": [0, 0, 0, 0], "layers": [
         {"shape": "circle", "size": [0.5, 0.5], "offset": [-0.5, 0]},
         {"kind": "sprite", "shape": "polygon", "points": [[0, 0], [1, 0], [0, 0.5]]}]})",
     ""},
    {R"({"layers": {"shape": "box"}})", "'layers' must list"},
    {R"({"layers": [{"shape": "box", "offset": [1]}]})", "layer 0: 'offset' must be"},
    {R"({"layers": [{"shape": "box"}, {"size": [0, 1]}]})", "layer 1: 'size' must be"},
    {R"({"layers": [{"layers": []}]})", "layer 0: must be a sprite description without layers"},
};

TEST_F(SpriteRendererTest, SpriteRecipesAreReadOrRefusedWithWhatWasWanted) {
    for (const RecipeCase& c : kRecipes) {
        SCOPED_TRACE(c.json);
        // A fresh string for each case keeps the message of an earlier refusal from satisfying a
        // later search.
        std::string error;
        auto sprite = makeSprite("S", nlohmann::json::parse(c.json), error);
        if (*c.error == 0) {
            ASSERT_NE(sprite, nullptr) << error;
            EXPECT_GE(sprite->outline().size(), 3u);
            // A simple outline of n corners splits into n - 2 triangles: the good polygon with 5
            // points gives 3.
            EXPECT_EQ(sprite->triangles().size(), sprite->outline().size() - 2);
            // The recipe is kept as it was given, with no defaults filled in. Comparing parsed
            // values leaves spacing and key order out of it.
            EXPECT_EQ(sprite->recipe(), nlohmann::json::parse(c.json));
        } else {
            EXPECT_EQ(sprite, nullptr);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// Numbers print with the stream's default of six significant digits, which is also how closely
// described() compares.
std::string channels(Color c) {
    std::ostringstream out;
    out << c.r << "," << c.g << "," << c.b << "," << c.a;
    return out.str();
}

// A sprite's whole make-up, its layers' too, for comparing two made apart.
std::string described(const Sprite& s) {
    const SpriteDef& d = s.def();
    std::ostringstream out;
    // Whether there is an outline is printed apart from its colour, so a sprite without one
    // differs from a sprite whose outline has the default colour.
    out << s.name() << " " << int(d.shape) << " " << d.size.x << "," << d.size.y << " "
        << d.pixelsPerUnit << " " << d.pivot.x << "," << d.pivot.y << " fill " << channels(d.fill)
        << " outline " << d.outline.has_value() << " " << channels(d.outline.value_or(Color{}))
        << " " << d.outlineWidth << " " << d.cornerRadius;
    for (Vec2 p : d.points) out << " p" << p.x << "," << p.y;
    if (d.gradient)
        out << " gradient " << d.gradient->vertical << " " << channels(d.gradient->from) << " "
            << channels(d.gradient->to);
    for (Vec2 p : s.outline()) out << " o" << p.x << "," << p.y;
    for (const auto& t : s.triangles()) out << " t" << t[0] << t[1] << t[2];
    out << " recipe " << s.recipe().dump() << "\n";
    // Each layer holds a whole sprite, so the function calls itself and a difference inside a
    // layer shows up too.
    for (const SpriteLayer& layer : d.layers)
        out << "layer at " << layer.offset.x << "," << layer.offset.y << ": "
            << described(*layer.sprite);
    return out.str();
}

TEST_F(SpriteRendererTest, ASpriteKeptAsMadeComesBackWholeAndDamagedBytesAreRefused) {
    // Between them the three recipes cover outline, radius and pivot, a polygon with a gradient,
    // and layers with offsets. The second one is used again below for its five points.
    const char* kinds[] = {
        R"({"shape": "roundedBox", "size": [2, 1], "radius": 0.3, "pivot": [0, 1],
            "outline": [0, 0.5, 0], "outlineWidth": 0.2, "pixelsPerUnit": 64})",
        R"({"shape": "polygon", "points": [[0, 0], [2, 0], [1, 0.5], [2, 2], [0, 2]],
            "gradient": {"from": [1, 0, 0], "to": [0, 0, 1], "direction": "horizontal"}})",
        R"({"size": [2, 1], "color": [0, 0, 0, 0], "gradient": {"from": [1, 1, 1], "to": [0, 0, 0]},
            "layers": [{"shape": "circle", "size": [0.5, 0.5], "offset": [-0.5, 0]},
                       {"kind": "sprite", "shape": "polygon", "points": [[0, 0], [1, 0], [0, 0.5]]}]})",
    };
    std::string error;
    for (const char* text : kinds) {
        SCOPED_TRACE(text);
        auto made = makeSprite("S", nlohmann::json::parse(text), error);
        ASSERT_NE(made, nullptr) << error;
        ByteWriter out;
        writeSprite(*made, out);
        ByteReader in(out.out);
        auto back = readSprite("S", in);
        ASSERT_NE(back, nullptr);
        // Equal text alone would not show bytes left unread, so the reader must also have reached
        // the end.
        EXPECT_TRUE(in.done());
        EXPECT_EQ(described(*back), described(*made));
        EXPECT_EQ(back->recipe(), nlohmann::json::parse(text));
        // Cuts at each length from 0 to one byte short of the whole, so a sprite that stops in the
        // middle of any value has to be refused.
        for (std::size_t size = 0; size < out.out.size(); ++size) {
            ByteReader cut(std::string_view(out.out).substr(0, size));
            EXPECT_EQ(readSprite("S", cut), nullptr) << "cut at " << size;
        }
    }
    ByteWriter polygon;  // a polygon of two points never comes back
    writeSprite(*makeSprite("P", nlohmann::json::parse(kinds[1]), error), polygon);
    // The points count follows the shape, size, pixels per unit, pivot, fill, outline flag
    // and colour, outline width and corner radius.
    const std::size_t pointsCount = sizeof(SpriteShapeKind) + 2 * sizeof(Vec2) + 3 * sizeof(float) +
                                    2 * sizeof(Color) + sizeof(std::uint8_t);
    // Proves that the computed offset really hits the count, 5 with its low byte first, before
    // that byte is changed. A new field written ahead of the points fails here and means the sum
    // above must be updated. The length 4 is given because the literal contains zero bytes.
    ASSERT_EQ(polygon.out.substr(pointsCount, 4), std::string("\x05\0\0\0", 4));
    // Changing the low byte turns the count from 5 into 2, and the bytes after it stay as they
    // were.
    polygon.out[pointsCount] = 2;
    ByteReader in(polygon.out);
    EXPECT_EQ(readSprite("P", in), nullptr);
}

// The points span -1 to 3 and 0 to 2, hence a size of 4 x 2. The pivot is where the origin falls
// in that box, (0 + 1) / 4 = 0.25 across, so the points keep their own coordinates and the center
// is (1, 1).
TEST_F(SpriteRendererTest, PolygonTakesSizeAndPivotFromItsPoints) {
    std::string error;
    auto sprite = makeSprite(
        "Hill",
        nlohmann::json::parse(R"({"shape": "polygon", "points": [[-1, 0], [3, 0], [1, 2]]})"),
        error);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->size(), (Vec2{4, 2}));
    EXPECT_FLOAT_EQ(sprite->pivot().x, 0.25f);
    EXPECT_EQ(sprite->bounds().center, (Vec2{1, 1}));
}

}  // namespace
}  // namespace rl::test
