#pragma once
// What the sprite recipes draw with: flat shapes collected as the layers of a sprite
// description, in art units, and the random numbers that scatter them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace rl::art {

using json = nlohmann::json;

struct Pt {
    double x = 0, y = 0;
};

constexpr double kPi = 3.14159265358979323846;

// A colour from "#rrggbb".
Color hex(std::string_view text, float alpha = 1);
Color darker(Color c, double factor = 0.6);
// [r, g, b, a], and a list of points [[x, y], ...], as sprite descriptions write them.
json colorJson(Color c);
json pointsJson(const std::vector<Pt>& points);

// Extra keys of a layer: an outline, a vertical gradient (bottom, top), a corner radius.
json outlined(Color line, double width);
json graded(Color bottom, Color top);
json withRadius(double radius, json extra = json::object());

// Layers of a picture. Everything added is moved up by `lift` (art whose foot is not the
// picture's middle).
class Canvas {
  public:
    explicit Canvas(double lift = 0) : lift_(lift) {}
    void poly(const std::vector<Pt>& points, Color c, json extra = json::object());
    void oval(double x, double y, double w, double h, Color c, json extra = json::object());
    void box(double x, double y, double w, double h, Color c, json extra = json::object());
    void rounded(double x, double y, double w, double h, Color c, double radius,
                 json extra = json::object());
    std::size_t size() const { return layers_.size(); }
    json take() { return std::move(layers_); }

  private:
    void shape(const char* kind, double x, double y, double w, double h, Color c, json extra);
    double lift_;
    json layers_ = json::array();
};

// The numbers of Python's random.Random(seed) (a Mersenne Twister), so that the art made
// here is the art the scene's pictures were designed with.
class ArtRandom {
  public:
    explicit ArtRandom(std::uint32_t seed);
    double random();  // [0, 1)
    double uniform(double a, double b) { return a + (b - a) * random(); }
    std::size_t below(std::size_t n);  // [0, n), n > 0
    template <class T>
    const T& choice(const std::vector<T>& items) {
        return items[below(items.size())];
    }

  private:
    std::uint32_t next();
    std::array<std::uint32_t, 624> state_{};
    std::size_t index_ = 624;
};

}  // namespace rl::art
