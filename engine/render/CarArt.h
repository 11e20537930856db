#pragma once
// The pictures of the game's cars, drawn as layers of flat shapes from the car's own
// dimensions and its look (SpriteRecipes.h names them): the body with its windows, lights
// and trim, a tyre with lugs, and a rim. Each returns a whole sprite description.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace rl::art {

enum class Lamp { Round, Square, Slit };

// A car body: its size, the cabin on it and the wheels under it (for the arches they turn
// in), and what makes the model its own.
struct CarBody {
    Color color;
    double length = 2, height = 0.5;
    double cabinHeight = 0, roofLength = 1, cabinOffset = 0;  // no cabin when its height is 0
    double backRadius = 0.3, frontRadius = 0.3, wheelbase = 1.4, clearance = 0.18;
    double nose = 0, tail = 0,
           corner = 0.1;  // how far the nose and tail slope, the corners' radius
    int panes = 1;        // side windows in the cabin: 0, 1 or 2
    Lamp lamp = Lamp::Round;
    int doors = 0;
    bool bumper = false, bed = false, grille = false, bus = false, van = false, cage = false,
         flame = false;
    std::optional<Color> band, stripe, panel;  // trim along the body
};
nlohmann::json carBody(const CarBody& car);

// A tyre of `radius` with `lugs` notches `depth` deep around its edge.
nlohmann::json tyre(double radius, int lugs, double depth);

// A rim of `radius` in `style` ("alloy", "sport", "steel", "holes", "cap", "tractor" or
// "dish") and `color`.
nlohmann::json rim(const std::string& style, double radius, Color color);

}  // namespace rl::art
