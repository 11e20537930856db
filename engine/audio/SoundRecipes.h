#pragma once
// The game's sounds, synthesized from recipes by our own code: six effects and two music
// loops. The scene names a recipe in a "clip" asset ({"kind": "clip", "recipe": "coin"}).
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace rl {

// 16-bit mono samples.
struct ClipSamples {
    ClipSamples() = default;
    ClipSamples(int rate, std::vector<std::int16_t> made, bool loops)
        : sampleRate(rate), samples(std::move(made)), loop(loops), frames(samples.size()) {}

    int sampleRate = 0;                 // samples per second
    std::vector<std::int16_t> samples;  // one channel; empty once let go (releaseSamples)
    bool loop = false;                  // made to loop seamlessly (music)
    std::size_t frames = 0;             // how many samples the clip lasts, kept when they go

    float seconds() const { return sampleRate > 0 ? static_cast<float>(frames) / sampleRate : 0; }
};

// Every recipe name, effects first: "button_tap", "coin", "egg_hit", "egg_car_hit",
// "car_unlock", "reward", "music_main", "music_theme10".
const std::vector<std::string_view>& soundRecipeNames();

// The samples of a recipe, or nothing for an unknown name. The same name gives the same
// samples on every call.
std::optional<ClipSamples> synthesizeSound(std::string_view recipe);

}  // namespace rl
