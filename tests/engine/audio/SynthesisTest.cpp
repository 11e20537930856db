/*
 * Checks synthesized sound from single notes up to clip assets. The synth tests measure pitch and
 * duration on raw samples, the recipe tests look at loudness, length and loop joins, and the asset
 * tests cover parsing and sharing. Two paths lead to the samples: synthesizeSound computes them
 * afresh on each call, while makeClip and recipeSamples hand out one shared copy per recipe, which
 * prepareSounds can fill from a worker thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/audio/Synth.h"

namespace rl::test {
namespace {

// Gives the loudest sample in [from, to) as a fraction of full scale. An end past the last sample
// is cut to the size, and an empty range gives 0. Widening to int first lets abs() handle -32768,
// which has no positive 16-bit counterpart.
float peakOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    return static_cast<float>(peak) / 32767.0f;
}

TEST(SoundRecipes, EveryRecipeIsTheSameOnEverySynthesis) {
    for (std::string_view name : soundRecipeNames()) {
        SCOPED_TRACE(std::string(name));
        auto a = synthesizeSound(name);
        auto b = synthesizeSound(name);
        ASSERT_TRUE(a && b);
        // Comparing sample by sample means that any noise in a recipe has to repeat exactly from
        // one run to the next.
        EXPECT_EQ(a->samples, b->samples);
        EXPECT_EQ(a->sampleRate, synth::kSampleRate);
    }
    EXPECT_FALSE(synthesizeSound("no_such_sound"));
}

// Effects start at once (a tap must answer the finger), are audible, and have died away
// before the clip ends (so nothing is cut off and the end does not click).
TEST(SoundRecipes, EffectsStartAtOnceAndEndInsideTheirClip) {
    const char* effects[] = {"button_tap",  "coin",       "egg_hit",
                             "egg_car_hit", "car_unlock", "reward"};
    for (const char* name : effects) {
        SCOPED_TRACE(name);
        auto clip = synthesizeSound(name);
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->loop);
        EXPECT_GT(clip->seconds(), 0.05f);
        EXPECT_LT(clip->seconds(), 1.0f);
        // At 22050 Hz this is 22 samples, so the first 10 ms are 220 samples and the last 3 ms are
        // 66.
        const std::size_t ms = static_cast<std::size_t>(clip->sampleRate / 1000);
        const std::size_t n = clip->samples.size();
        EXPECT_GT(peakOf(clip->samples, 0, 10 * ms), 0.2f);
        EXPECT_NEAR(peakOf(clip->samples, 0, n), 0.9f, 0.01f);
        EXPECT_LT(peakOf(clip->samples, n - 3 * ms, n), 0.02f);
    }
}

// The loops last whole bars (eight bars of four beats: at 140 and 126 beats a minute) and
// join without a jump at the loop point.
TEST(SoundRecipes, MusicLoopsLastWholeBarsAndJoinSmoothly) {
    struct Case {
        const char* name;
        float bpm;
    };
    for (Case c : {Case{"music_main", 140}, Case{"music_theme10", 126}}) {
        SCOPED_TRACE(c.name);
        auto clip = synthesizeSound(c.name);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->loop);
        // At 140 beats a minute this is 1920 / 140 = 13.714 s, or exactly 302400 samples; at 126
        // it is 336000. A loop even slightly off would drift from the beat with each pass.
        double seconds = 8 * 4 * 60.0 / c.bpm;
        EXPECT_EQ(clip->samples.size(),
                  static_cast<std::size_t>(std::lround(seconds * synth::kSampleRate)));
        int jump = std::abs(int(clip->samples.back()) - int(clip->samples.front()));
        int largestStep = 0;
        for (std::size_t i = 1; i < clip->samples.size(); ++i)
            largestStep =
                std::max(largestStep, std::abs(int(clip->samples[i]) - int(clip->samples[i - 1])));
        // The step across the loop point is measured against the clip's own steepest step, so the
        // limit holds whatever the loudness.
        EXPECT_LE(jump, largestStep / 2);
    }
}

// Notes are tuned from A4 = 440 Hz, each semitone a factor of 2^(1/12): C4 lies nine below, 440 *
// 2^(-9/12) = 261.626. A name with an unknown letter, no octave or a two-digit octave gives 0.
TEST(Synth, NoteNames) {
    struct Case {
        const char* name;
        float hz;
    };
    const Case cases[] = {{"A4", 440.0f},    {"A5", 880.0f},    {"C4", 261.626f},
                          {"C#5", 554.365f}, {"Bb3", 233.082f}, {"H4", 0},
                          {"A", 0},          {"A44", 0},        {"", 0}};
    for (const Case& c : cases) EXPECT_NEAR(synth::noteFrequency(c.name), c.hz, 0.01f) << c.name;
}

// A tone of a known frequency crosses zero twice per period: the oscillator is in tune.
TEST(Synth, ToneIsInTuneAndLastsItsHoldAndRelease) {
    synth::Track track(1.0f, false);
    synth::Tone tone;
    tone.frequency = 441;  // 50 samples a period at 22050 Hz
    tone.hold = 0.5f;
    tone.envelope = {0.001f, 0.0f, 1.0f, 0.1f};
    track.add(tone);
    auto s = track.finish();
    int crossings = 0;
    // The window starts 0.1 s in, well after the 1 ms attack, and spans 2205 samples, which is
    // 44.1 periods. The tone is held until sample 11025 and its release ends at 13230, which
    // places the two peak checks below.
    for (std::size_t i = 2206; i < 2206 + 2205; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    EXPECT_NEAR(crossings, 2 * 44.1, 2);
    EXPECT_GT(peakOf(s, 12000, 13000), 0.3f);     // released, still sounding
    EXPECT_EQ(peakOf(s, 13300, s.size()), 0.0f);  // after hold + release: silence
}

TEST(ClipAsset, RecipeDescriptions) {
    struct Case {
        const char* json;
        bool ok;
        const char* errorStart;
    };
    const Case cases[] = {
        {R"({"kind": "clip", "recipe": "coin"})", true, ""},
        {R"({"kind": "clip"})", false, "'recipe' must be a string"},
        {R"({"kind": "clip", "recipe": 3})", false, "'recipe' must be a string"},
        {R"({"kind": "clip", "recipe": "kazoo"})", false, "'recipe' must be one of button_tap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        auto clip = makeClip("Coin", nlohmann::json::parse(c.json), error);
        EXPECT_EQ(clip != nullptr, c.ok);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test and the list of recipe names may grow.
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
        if (clip) {
            EXPECT_EQ(clip->name(), "Coin");
            EXPECT_FLOAT_EQ(clip->length(), synthesizeSound("coin")->seconds());
        }
    }
}

TEST(ClipAsset, ClipsOfOneRecipeShareTheirSamples) {
    std::string error;
    auto a = makeClip("A", nlohmann::json::parse(R"({"recipe": "reward"})"), error);
    auto b = makeClip("B", nlohmann::json::parse(R"({"recipe": "reward"})"), error);
    ASSERT_TRUE(a && b);
    // The pointers are compared, not the contents: both clips must hold the same block of samples.
    EXPECT_EQ(a->shared(), b->shared());
}

TEST(ClipAsset, SoundsMadeInTheBackgroundAreTheOnesEveryoneGets) {
    std::future<void> preparing = prepareSounds();
    // Asked for from two threads while the worker may still be making it.
    std::shared_ptr<const ClipSamples> a, b;
    // Only this thread writes a, and it is read only after join(), so it needs no lock.
    std::thread other([&] { a = recipeSamples("music_theme10"); });
    b = recipeSamples("music_theme10");
    other.join();
    preparing.get();
    ASSERT_TRUE(a);
    // Equal pointers show that the worker and both callers ended up with one result, not three
    // equal ones.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, recipeSamples("music_theme10"));
    EXPECT_EQ(a->samples, synthesizeSound("music_theme10")->samples);
    EXPECT_EQ(recipeSamples("no_such_sound"), nullptr);
}

}  // namespace
}  // namespace rl::test
