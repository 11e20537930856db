#pragma once
// A sprite: a named picture with a size in world units, a pivot and the recipe it is
// drawn from (a shape, its fill or gradient, an outline and layers of other sprites over
// it), read from a scene's description or the compiled scene's cache. rasterizeSprite()
// (SpriteRaster.h) turns the recipe into pixels.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/AssetKinds.h"
#include "engine/core/ByteStream.h"
#include "engine/core/Math.h"

namespace rl {

class TypeRegistry;

// An axis-aligned box: centre and half-extents.
struct Bounds {
    Vec2 center;
    Vec2 extents;
    Vec2 min() const { return center - extents; }
    Vec2 max() const { return center + extents; }
    Vec2 size() const { return extents * 2.0f; }
};

enum class SpriteShapeKind { Box, Circle, Polygon, RoundedBox };

struct SpriteGradient {
    Color from;            // colour at the bottom (vertical) or left (horizontal) edge
    Color to;              // colour at the top or right edge
    bool vertical = true;  // false: left to right
};

class Sprite;

// A picture drawn over a sprite's own shape: another sprite, `scale` times its size, its
// origin at `offset` (the sprite's units around its pivot). A layer described in place has
// no layers of its own; a named one is a sprite of the scene as it is, its own layers and
// all. Pictures made of parts (a car from its body, windows and wheels) are a sprite of
// clear colour with the parts as layers.
struct SpriteLayer {
    std::shared_ptr<const Sprite> sprite;
    Vec2 offset;
    float scale = 1;
    bool named = false;  // `sprite` is another sprite of the scene, not the layer's own
};

struct SpriteDef {
    SpriteShapeKind shape = SpriteShapeKind::Box;
    Vec2 size{1, 1};               // world units; taken from `points` for a polygon
    float pixelsPerUnit = 100;     // texture pixels per world unit
    Vec2 pivot{0.5f, 0.5f};        // the object's origin, as a fraction of size from bottom-left
    Color fill;                    // fill colour
    std::optional<Color> outline;  // outline colour, none by default
    float outlineWidth = 0.05f;    // world units
    float cornerRadius = 0.1f;     // world units, rounded box only
    std::vector<Vec2> points;      // polygon corners in world units around the pivot
    std::optional<SpriteGradient> gradient;  // replaces the flat fill when set
    std::vector<SpriteLayer> layers;  // drawn over the shape in order, cut at the picture's box
    std::string recipe;               // the whole description, as CBOR
};

class Sprite final : public Asset {
  public:
    static void bind(TypeRegistry& r);  // its class by name (an asset has no fields)
    // The definition is assumed valid (see makeSprite for checked input).
    Sprite(std::string name, SpriteDef def);

    const SpriteDef& def() const { return def_; }
    SpriteShapeKind shape() const { return def_.shape; }
    Vec2 size() const { return def_.size; }
    float pixelsPerUnit() const { return def_.pixelsPerUnit; }
    Vec2 pivot() const { return def_.pivot; }
    Color fill() const { return def_.fill; }
    // The description the sprite was read from (null for one made in code).
    nlohmann::json recipe() const;

    // The sprite's box in its own units around the pivot (not scaled by any object).
    Bounds bounds() const;
    // The shape's outline in the sprite's own units around the pivot, counter-clockwise,
    // and the triangles (index triples into the outline) that fill it.
    const std::vector<Vec2>& outline() const { return outline_; }
    const std::vector<std::array<int, 3>>& triangles() const { return triangles_; }
    // The fill colour at a point of the outline (the gradient, or the flat fill).
    Color colorAt(Vec2 local) const;

  private:
    SpriteDef def_;
    std::vector<Vec2> outline_;
    std::vector<std::array<int, 3>> triangles_;
};

// The "sprite" asset kind: reads a description such as
// {"kind": "sprite", "shape": "box", "size": [2, 0.6], "color": [0.9, 0.2, 0.2, 1]}.
// "layers" lists what to draw over it, each with an "offset": [x, y]: sprite descriptions
// (without layers of their own), or {"sprite": "Name"} for another sprite of the scene as
// it is, its own layers and all, drawn "scale" times its size (default 1), found through
// `others` (which must outlive the picture: a scene's assets live as long as each other).
// On bad input returns nullptr and sets `error` to what was wanted.
std::unique_ptr<Sprite> makeSprite(const std::string& name, const nlohmann::json& description,
                                   std::string& error, const AssetLookup& others = {});

// A sprite as made, for the compiled scene's cache (false for a picture drawn from other
// sprites of the scene, which the cache keeps as its description), and made again from
// those bytes (nullptr when they do not hold one).
bool writeSprite(const Sprite& sprite, ByteWriter& out);
std::unique_ptr<Sprite> readSprite(const std::string& name, ByteReader& in);

// Colours in descriptions: [r, g, b] or [r, g, b, a], each 0..1.
bool readColor(const nlohmann::json& value, Color& out);
// [x, y] with finite numbers.
bool readVec2(const nlohmann::json& value, Vec2& out);

}  // namespace rl
