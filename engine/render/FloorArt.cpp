// The floor tiles of the twelve places and the stars of a night sky (ThemeArt.h).
#include <cmath>
#include <tuple>

#include "engine/render/ArtCanvas.h"
#include "engine/render/ThemeArt.h"

namespace rl::art {

namespace {

// The tile is centred on the origin: x runs from -2 to 2 and y from -6 to 6. Depths below are
// measured down from kTop, so depth 0.5 is y = 5.5.
constexpr double kTileWidth = 4, kTileHeight = 12;
constexpr double kTop = kTileHeight / 2;  // the floor's line, the tile's top

// The tile is drawn squashed across by the floor's x scale; round things are widened by
// `squash` so they stay round.
struct Tile {
    Canvas canvas;
    double squash;

    // A band hanging from the tile's top, its lower edge wavy with whole periods.
    void band(double depth, Color col, double waves, unsigned seed, const Color* top = nullptr) {
        // The outline runs along the top edge and then back from right to left along the wavy
        // edge. The two sines make 2 and 5 whole periods across the tile, so both ends have the
        // same height and neighbouring tiles join without a step. The edge strays at most 1.5 *
        // waves from depth: with 0.34 and 0.05 it stays between 0.265 and 0.415. The seed shifts
        // the first sine alone.
        ArtRandom rng(seed);
        const double phase = rng.uniform(0, 2 * kPi);
        const int n = 24;
        std::vector<Pt> pts{{-kTileWidth / 2, kTop}, {kTileWidth / 2, kTop}};
        for (int s = 0; s <= n; ++s)
            pts.push_back({kTileWidth / 2 - kTileWidth * s / n,
                           kTop - depth - waves * std::sin(2 * kPi * 2 * s / n + phase) -
                               waves * 0.5 * std::sin(2 * kPi * 5 * s / n)});
        canvas.poly(pts, col, top ? graded(col, *top) : json::object());
    }
    // Takes the second colour by value so that callers can pass a temporary; its address is used
    // just for the duration of the inner call.
    void band(double depth, Color col, double waves, unsigned seed, Color top) {
        band(depth, col, waves, seed, &top);
    }

    // Small round things scattered over a depth range of the tile, clear of its sides.
    void specks(int count, unsigned seed, double from, double to, double size,
                const std::vector<Color>& colors) {
        // All draws come from one sequence, so adding, removing or reordering one changes the
        // picture a seed gives.
        ArtRandom rng(seed);
        for (int k = 0; k < count; ++k) {
            const double s = rng.uniform(size * 0.6, size);
            const double x = rng.uniform(-kTileWidth / 2 + s, kTileWidth / 2 - s);
            const double y = kTop - rng.uniform(from, to);
            const double h = s * rng.uniform(0.5, 0.8);
            canvas.oval(x, y, s * squash, h, rng.choice(colors));
        }
    }

    // Tufts of grass standing in the band.
    void blades(int count, unsigned seed, double depth, Color col) {
        // Each tuft gets its own slot, which keeps them spread out: with count 10 a slot is 0.36
        // wide and the first tuft lands between x = -1.728 and -1.512. With depth 0.3 the root
        // lies 0.165 to 0.27 down and the tip rises at most 0.154, so the grass stays below the
        // tile's top edge.
        ArtRandom rng(seed);
        for (int k = 0; k < count; ++k) {
            const double x =
                -kTileWidth / 2 + 0.2 + (kTileWidth - 0.4) * (k + rng.uniform(0.2, 0.8)) / count;
            const double y = kTop - depth * rng.uniform(0.55, 0.9);
            const double tall = rng.uniform(0.08, 0.14);
            canvas.poly({{x - 0.05 * squash, y},
                         {x - 0.02 * squash, y + tall},
                         {x, y + 0.02},
                         {x + 0.03 * squash, y + tall * 1.1},
                         {x + 0.05 * squash, y}},
                        col);
        }
    }

    // Red and white blocks along the road's side, under the asphalt.
    void kerb(double depth, double height) {
        // The count must be even: the tile then starts red and ends white, and the colours keep
        // alternating across the joint with the next tile. Here depth is the blocks' upper edge,
        // whereas strip() takes the depth of its centre line.
        const int n = 8;
        for (int k = 0; k < n; ++k)
            canvas.box(-kTileWidth / 2 + kTileWidth * (k + 0.5) / n, kTop - depth - height / 2,
                       kTileWidth / n, height, hex(k % 2 == 0 ? "#e8413a" : "#f4f4f4"));
    }

    void strip(double depth, double height, Color col, json extra = json::object()) {
        canvas.box(0, kTop - depth, kTileWidth, height, col, std::move(extra));
    }
};

// The values are the place numbers callers pass as plain ints, and surface() also builds random
// seeds from them, so reordering changes both which floor a number gets and how its details are
// scattered.
enum Floor { Meadow, Dusk, Night, Snow, Desert, Forest, City, Beach, Autumn, Canyon, Halloween };

// Adds the shapes of one place, deepest first, so that the surface band can lie over what is under
// it. `grass` matters just for the four places in the first group, the same ones hasGrass() lists;
// keep the two in step.
void surface(Tile& t, int place, Color soil, Color grass) {
    auto grassy = [&](unsigned seed) {
        t.band(0.34, darker(grass, 0.8), 0.05, seed, grass);
        t.blades(10, seed, 0.3, darker(grass, 0.7));
    };
    // Stones start 0.6 down, below the grass band's lowest possible edge at 0.415.
    auto stones = [&](unsigned seed, const std::vector<Color>& colors) {
        t.specks(7, seed, 0.6, 4.0, 0.16, colors);
    };
    switch (place) {
        case Meadow:
        case Dusk:
        case Night:
        case Forest:  // grass over soil
            stones(place, {darker(soil, 0.75), darker(soil, place != Night ? 1.25 : 1.4)});
            grassy(place);
            if (place == Forest)  // moss and roots in the forest
                t.specks(6, 55, 0.05, 0.25, 0.12, {hex("#7fcf5a"), hex("#e8e0c0")});
            return;
        case Snow:  // snow over ice
            t.specks(6, 3, 0.8, 4.0, 0.3, {hex("#eaf3fb"), hex("#b8cadc")});
            t.band(0.42, hex("#d7e6f4"), 0.07, 33, hex("#ffffff"));
            t.band(0.2, hex("#ffffff"), 0.03, 34);
            return;
        case Desert:
        case Beach: {  // sand with ripples (and shells on the beach)
            const Color sand = hex(place == Desert ? "#f4dfa0" : "#fbecc0");
            // Adding the place to the seed gives desert and beach different ripples: 44 and 47 for
            // the band, 48 and 51 for the specks.
            t.band(0.3, darker(sand, 0.93), 0.04, 40 + place, sand);
            t.specks(8, 44 + place, 0.35, 2.5, 0.22, {darker(soil, 0.9)});
            for (double d : {0.5, 0.75}) t.strip(d, 0.025, darker(sand, 0.85));
            if (place == Beach) t.specks(5, 77, 0.08, 0.25, 0.09, {hex("#ffb6b0"), hex("#ffffff")});
            return;
        }
        case City: {  // asphalt, a kerb and concrete
            const Color asphalt = hex("#3b3e46");
            // From the top down: asphalt from 0 to 0.22, kerb from 0.22 to 0.38, then a concrete
            // line centred at 0.48.
            t.strip(0.48, 0.08, darker(soil, 0.8));
            t.strip(0.11, 0.22, asphalt, graded(darker(asphalt, 0.8), hex("#4c505a")));
            // Marks at -1 and 1 are half a tile apart, so the dashes keep an even spacing of 2
            // from tile to tile.
            for (double x : {-1.0, 1.0}) t.canvas.box(x, kTop - 0.15, 0.7, 0.04, hex("#f2f2f2"));
            t.kerb(0.22, 0.16);
            return;
        }
        case Autumn:  // fallen leaves over soil
            stones(8, {darker(soil, 0.75)});
            t.band(0.3, hex("#7a4a22"), 0.05, 88);
            t.specks(
                36, 89, 0.02, 0.3, 0.16,
                {hex("#e65a26"), hex("#f29a2e"), hex("#f2c14a"), hex("#c8402a"), hex("#a8562a")});
            return;
        case Canyon:  // red rock in layers
            // Each pair is a depth and a shade factor. The first names its type because a list of
            // bare braces would give the loop no type to deduce.
            for (auto [d, f] : {std::pair{0.7, 0.82}, {1.3, 1.12}, {2.1, 0.8}, {3.2, 1.1}})
                t.strip(d, 0.12, darker(soil, f));
            t.band(0.22, hex("#e59a5a"), 0.04, 99, hex("#f0b070"));
            return;
        case Halloween: {  // dead grass, and bones in the soil
            const Color bone = hex("#e8e0d0");
            const double s = t.squash;
            // Here p.y is a depth. The shaft's length and the offsets of the knobs are all scaled
            // by the squash, which keeps the knobs centred on the shaft's ends.
            for (Pt p : {Pt{-1.2, 1.2}, Pt{0.9, 2.3}, Pt{-0.2, 3.4}}) {
                const double y = kTop - p.y;
                t.canvas.box(p.x, y, 0.3 * s, 0.05, bone);
                t.canvas.oval(p.x - 0.15 * s, y, 0.08 * s, 0.1, bone);
                t.canvas.oval(p.x + 0.15 * s, y, 0.08 * s, 0.1, bone);
            }
            t.band(0.3, hex("#3a2a46"), 0.05, 100, hex("#5a4a3a"));
            t.blades(9, 101, 0.28, hex("#2a1f33"));
            return;
        }
        // Catches every number without an enumerator, 11 as well as values out of range.
        default: {  // the moon: dust with little craters
            const Color dust = hex("#c4c7cf");
            const double q = t.squash;
            // Each entry is x, depth and size. The inner oval is smaller, darker and raised by
            // 0.05 of the size, which leaves a thicker rim below: the crater of size 0.5 at depth
            // 1.4 is centred at y = 4.6 and its hollow at 4.625.
            for (auto [x, y, s] : {std::tuple{-1.3, 0.5, 0.34},
                                   {0.6, 1.4, 0.5},
                                   {1.4, 0.35, 0.24},
                                   {-0.5, 2.6, 0.6},
                                   {1.0, 3.6, 0.4}}) {
                const double at = kTop - y;
                t.canvas.oval(x, at, s * q, s * 0.45, darker(soil, 0.8));
                t.canvas.oval(x, at + s * 0.05, s * 0.8 * q, s * 0.3, darker(soil, 0.65));
            }
            t.band(0.28, darker(dust, 0.92), 0.04, 111, dust);
            t.specks(6, 112, 0.05, 0.22, 0.1, {darker(dust, 0.8)});
        }
    }
}

}  // namespace

bool hasGrass(int place) {
    return place == Meadow || place == Dusk || place == Night || place == Forest;
}

// `top` doubles as the soil colour from which stones and layers are shaded. The gradient is merged
// in last, so its keys replace any of the same name set before.
nlohmann::json floorFill(int place, Color bottom, Color top, Color grass, double squash) {
    Tile tile{Canvas(), squash};
    surface(tile, place, top, grass);
    json fill = {{"shape", "box"},
                 {"size", json::array({kTileWidth, kTileHeight})},
                 {"color", colorJson(top)},
                 {"layers", tile.canvas.take()}};
    fill.update(graded(bottom, top));
    return fill;
}

// Both sides of `size` should exceed 2, since the bright stars keep 1 unit from each edge and a
// smaller size would turn their range around. The same size and seed repeat the same sky.
nlohmann::json stars(Vec2 size, unsigned seed) {
    ArtRandom rng(seed);
    const double w = size.x, h = size.y;
    Canvas canvas;
    // 0.05 is listed twice to make that size come up more often.
    const std::vector<double> sizes{0.035, 0.05, 0.05, 0.07, 0.1};
    for (int k = 0; k < 60; ++k) {
        const double d = rng.choice(sizes);
        const double x = rng.uniform(-w / 2 + 0.1, w / 2 - 0.1);
        const double y = rng.uniform(-h / 2 + 0.1, h / 2 - 0.1);
        canvas.oval(x, y, d, d, {1, 0.97f, 0.85f, static_cast<float>(rng.uniform(0.55, 1))});
    }
    for (int k = 0; k < 4; ++k) {  // a few bright ones with a twinkle of four points
        const double x = rng.uniform(-w / 2 + 1, w / 2 - 1);
        const double y = rng.uniform(-h / 2 + 1, h / 2 - 1);
        const double r = 0.13;
        std::vector<Pt> pts;
        // Eight points 45 degrees apart alternate between radius 0.13 and 0.039, which puts the
        // four tips to the right, top, left and bottom.
        for (int i = 0; i < 8; ++i) {
            const double reach = i % 2 == 0 ? r : r * 0.3;
            pts.push_back({x + reach * std::cos(kPi * i / 4), y + reach * std::sin(kPi * i / 4)});
        }
        canvas.poly(pts, {1, 1, 0.92f, 1});
    }
    // The box itself has alpha 0, leaving just the stars visible over whatever is behind.
    return {{"shape", "box"},
            {"size", json::array({w, h})},
            {"color", json::array({0, 0, 0, 0})},
            {"layers", canvas.take()}};
}

}  // namespace rl::art
