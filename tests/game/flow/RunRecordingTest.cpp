// The recording's file and saved-data form: what goes in comes out within the quantum, and a
// file of another version, a cut-short file or garbage is refused with a reason.
#include <gtest/gtest.h>

#include <cmath>

#include "game/flow/RunRecording.h"

namespace game {
namespace {

RunRecording sampleDrive(int steps) {
    RunRecording r;
    r.car = 3;
    r.theme = 10;
    r.metres = 57;
    r.seed = 0x1234567890abcdefull;
    r.parts = 3;
    for (int s = 0; s < steps; ++s) {
        const float t = static_cast<float>(s) * r.step;
        // A car speeding up over hills, wheels spinning ever faster.
        const RunPose pose[] = {
            {-25.0f + 3 * t * t, 0.75f + 0.4f * std::sin(t), 5 * std::sin(2 * t)},
            {-25.7f + 3 * t * t, 0.30f + 0.4f * std::sin(t), -200 * t * t},
            {-24.3f + 3 * t * t, 0.30f + 0.4f * std::sin(t + 0.1f), -200 * t * t}};
        r.add(static_cast<std::uint8_t>(s % 7 == 0 ? kInputRightButton : 0), pose);
    }
    return r;
}

TEST(RunRecording, RoundTripsWithinTheQuantumAndStaysSmall) {
    const RunRecording original = sampleDrive(3000);  // a minute at 50 steps a second
    const std::vector<std::uint8_t> bytes = encodeRecording(original);
    RunRecording back;
    std::string error;
    ASSERT_TRUE(decodeRecording(bytes, back, error)) << error;
    EXPECT_EQ(back.car, 3);
    EXPECT_EQ(back.theme, 10);
    EXPECT_EQ(back.metres, 57);
    EXPECT_EQ(back.seed, original.seed);
    EXPECT_FLOAT_EQ(back.step, 0.02f);
    ASSERT_EQ(back.steps(), 3000);
    EXPECT_EQ(back.inputs, original.inputs);
    EXPECT_EQ(back.poses, original.poses);
    const RunPose late = back.pose(2999, 2);
    const float t = 2999 * 0.02f;
    EXPECT_NEAR(late.x, -24.3f + 3 * t * t, 0.01f);
    EXPECT_NEAR(late.rotation, -200 * t * t, 0.5f);  // float input, quantum 0.01°
    EXPECT_LT(bytes.size(), 40'000u);
}

TEST(RunRecording, RefusesWhatIsNotAWholeRecordingOfThisVersion) {
    const std::vector<std::uint8_t> good = encodeRecording(sampleDrive(200));
    std::vector<std::uint8_t> newer = good;
    newer[5] = RunRecording::kFormatVersion + 1;
    std::vector<std::uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0x40;
    const std::string garbage = "{\"not\": \"a recording\"}";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a Ridgeline recording"},
        {"garbage", {garbage.begin(), garbage.end()}, "not a Ridgeline recording"},
        {"newer", newer, "format version 3"},
        {"cut short",
         {good.begin(), good.begin() + static_cast<long>(good.size() / 3)},
         "truncated"},
        {"one byte short", {good.begin(), good.end() - 1}, "truncated"},
        {"flipped bit", flipped, "damaged"},
    };
    for (const Case& c : cases) {
        RunRecording out;
        out.car = 42;
        std::string error;
        EXPECT_FALSE(decodeRecording(c.bytes, out, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(out.car, 42) << c.name << ": a refused file changes nothing";
    }
    // Every cut of the file is refused, none crashes.
    for (std::size_t n = 0; n < good.size(); ++n) {
        RunRecording out;
        std::string error;
        EXPECT_FALSE(decodeRecording(std::span(good).first(n), out, error)) << n;
    }
}

// A best run saved before recordings stated their distance still races: it reads with the
// distance unknown.
TEST(RunRecording, AVersionOneRecordingReadsWithoutItsDistance) {
    RunRecording r = sampleDrive(50);
    r.metres = 0;  // a one-byte field
    std::vector<std::uint8_t> bytes = encodeRecording(r);
    constexpr std::size_t kVersionAt = 5, kMetresAt = 8;  // after the magic, version, car, theme
    bytes[kVersionAt] = 1;
    bytes.erase(bytes.begin() + kMetresAt);
    bytes.resize(bytes.size() - 4);
    const std::uint32_t sum = recordingChecksum(bytes);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    RunRecording back;
    std::string error;
    ASSERT_TRUE(decodeRecording(bytes, back, error)) << error;
    EXPECT_EQ(back.metres, -1);
    EXPECT_EQ(back.theme, 10);
    EXPECT_EQ(back.poses, r.poses);
}

}  // namespace
}  // namespace game
