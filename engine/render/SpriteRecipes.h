#pragma once
// Sprites the scene names by recipe instead of listing their shapes, the way a sound is
// named by its recipe: {"kind": "sprite", "recipe": "nearHills", "place": "meadow",
// "color": [0.37, 0.68, 0.29]}. Our code draws them (ThemeArt.h):
//   farHills, nearHills  a place's far or near backdrop strip: "place", "color" (its main colour)
//   floorFill            a place's floor tile: "place", "ground" ([bottom, top] colours of the
//                        soil), "edge" (the grass colour, for places with grass) and "squash"
//                        (how much wider round things are drawn, for a tile drawn squashed)
//   stars                a night sky's stars: "size" [w, h] and "seed"
//   carBody, tyre, rim   a car's body, its lug tyres and its rims, from the car's sizes and
//                        look (CarArt.h)
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace rl {

const std::vector<std::string_view>& spriteRecipeNames();

// The sprite description a recipe description stands for; on bad input returns null and
// sets `error` to what was wanted, naming the key at fault first.
nlohmann::json expandSpriteRecipe(const nlohmann::json& description, std::string& error);

}  // namespace rl
