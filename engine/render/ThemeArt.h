#pragma once
// The art of the game's twelve background places, drawn as layers of flat shapes: the
// silhouettes of each place's two backdrop depths (far and near), the surface of its floor
// and a night's stars. Each returns a whole sprite description (a clear box, or the floor's
// tile, with the shapes as its layers), for the sprite recipes of SpriteRecipes.h.
//
// A silhouette is drawn in a strip 16 units wide, x from -8 to 8. Strips lie side by side,
// so what runs across the whole strip (a ridge, the sea) meets itself at both ends, and what
// stands on it (a tree, a house) keeps clear of the ends. A floor fill is a tile 4 x 12 that
// hangs from the floor's line: its top rows are the place's surface.
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace rl::art {

// "meadow", "dusk", "night", "snow", "desert", "forest", "city", "beach", "autumn", "canyon",
// "halloween", "moon"; a place is its index in this list.
const std::vector<std::string_view>& placeNames();

// The far (16 x 3) or near (16 x 4) strip of `place`, in its main colour.
nlohmann::json backdrop(int place, bool near, Color main);

// The places whose floor is grass, which takes the grass colour.
bool hasGrass(int place);
// The floor tile of `place`: soil from `bottom` to `top`, the surface over it (`grass` for
// grassy places), round things widened by `squash` (the tile is drawn squashed across).
nlohmann::json floorFill(int place, Color bottom, Color top, Color grass, double squash);

// Stars scattered over a clear box of `size`, from `seed`.
nlohmann::json stars(Vec2 size, unsigned seed);

}  // namespace rl::art
