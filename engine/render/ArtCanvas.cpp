/*
 * Builds the JSON layers of a picture and draws repeatable random numbers from a seed. The
 * canvas's shape methods add lift_ to y, let the caller's extra keys overwrite the layer's own,
 * and append the layer to layers_, so call order is layer order. ArtRandom shares nothing with the
 * canvas: random and below both consume words from next, so the order of calls decides which
 * numbers each one gets.
 */
#include "engine/render/ArtCanvas.h"

#include <charconv>

namespace rl::art {

namespace {

void merge(json& layer, const json& extra) {
    for (const auto& [key, value] : extra.items()) layer[key] = value;
}

}  // namespace

json colorJson(Color c) {
    return json::array({c.r, c.g, c.b, c.a});
}

// The points go out as given, without the lift that poly adds.
json pointsJson(const std::vector<Pt>& points) {
    json list = json::array();
    for (Pt p : points) list.push_back(json::array({p.x, p.y}));
    return list;
}

// With fewer than six digits after the '#' the loop never runs and the result is black; digits
// past the sixth are ignored. "#ff8000" gives 1, 128 / 255 = 0.502 and 0.
Color hex(std::string_view text, float alpha) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    float channel[3] = {0, 0, 0};
    for (int i = 0; i < 3 && text.size() >= 6; ++i) {
        unsigned value = 0;
        std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, value, 16);
        channel[i] = static_cast<float>(value) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], alpha};
}

Color darker(Color c, double factor) {
    const auto f = static_cast<float>(factor);
    return {c.r * f, c.g * f, c.b * f, c.a};
}

json outlined(Color line, double width) {
    return {{"outline", colorJson(line)}, {"outlineWidth", width}};
}

json graded(Color bottom, Color top) {
    return {{"gradient", {{"from", colorJson(bottom)}, {"to", colorJson(top)}}}};
}

json withRadius(double radius, json extra) {
    extra["radius"] = radius;
    return extra;
}

void Canvas::poly(const std::vector<Pt>& points, Color c, json extra) {
    json list = json::array();
    for (Pt p : points) list.push_back(json::array({p.x, p.y + lift_}));
    json layer = {{"shape", "polygon"}, {"color", colorJson(c)}, {"points", std::move(list)}};
    merge(layer, extra);
    layers_.push_back(std::move(layer));
}

void Canvas::shape(const char* kind, double x, double y, double w, double h, Color c, json extra) {
    json layer = {{"shape", kind},
                  {"size", json::array({w, h})},
                  {"color", colorJson(c)},
                  {"offset", json::array({x, y + lift_})}};
    merge(layer, extra);
    layers_.push_back(std::move(layer));
}

void Canvas::oval(double x, double y, double w, double h, Color c, json extra) {
    shape("circle", x, y, w, h, c, std::move(extra));
}

void Canvas::box(double x, double y, double w, double h, Color c, json extra) {
    shape("box", x, y, w, h, c, std::move(extra));
}

void Canvas::rounded(double x, double y, double w, double h, Color c, double radius, json extra) {
    shape("roundedBox", x, y, w, h, c, withRadius(radius, std::move(extra)));
}

// ---- Python's Mersenne Twister ------------------------------------------------------------

ArtRandom::ArtRandom(std::uint32_t seed) {
    // init_genrand(19650218), then init_by_array with the seed as its one key word.
    constexpr std::size_t n = 624;
    state_[0] = 19650218u;
    for (std::size_t i = 1; i < n; ++i)
        state_[i] =
            1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    std::size_t i = 1;
    // With a single key word its index is 0, so only the seed itself is added. After these 624
    // steps i stands at 2, and the next loop carries on from there.
    for (std::size_t k = n; k > 0; --k) {
        state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1664525u)) + seed;
        if (++i >= n) {
            state_[0] = state_[n - 1];
            i = 1;
        }
    }
    for (std::size_t k = n - 1; k > 0; --k) {
        state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1566083941u)) -
                    static_cast<std::uint32_t>(i);
        if (++i >= n) {
            state_[0] = state_[n - 1];
            i = 1;
        }
    }
    // A set top bit rules out an all-zero state, from which the twist could only make more zeros.
    state_[0] = 0x80000000u;
}

std::uint32_t ArtRandom::next() {
    constexpr std::size_t n = 624, m = 397;
    if (index_ >= n) {
        // The twist works in place: from k = 227 on, (k + m) % n reaches words already renewed in
        // this pass, so the loop has to run upwards.
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t y = (state_[k] & 0x80000000u) | (state_[(k + 1) % n] & 0x7fffffffu);
            state_[k] = state_[(k + m) % n] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
        }
        index_ = 0;
    }
    std::uint32_t y = state_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

double ArtRandom::random() {
    // a has to be drawn before b. Their 27 and 26 bits join into a 53-bit integer, and dividing by
    // 2^53 keeps the result below 1.
    const std::uint32_t a = next() >> 5, b = next() >> 6;
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

std::size_t ArtRandom::below(std::size_t n) {
    int bits = 0;
    while ((std::size_t{1} << bits) <= n) ++bits;
    // For n = 5, bits is 3 and draws of 5, 6 and 7 are thrown away; a modulo would favour some
    // values and use up a different number of draws. n must lie between 1 and 2^32 - 1 to keep the
    // shift within 0 to 31.
    for (;;) {
        const std::size_t r = next() >> (32 - bits);
        if (r < n) return r;
    }
}

}  // namespace rl::art
