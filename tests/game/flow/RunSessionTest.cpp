// Replay files: the runs of a session in order, and a clear refusal of anything else.
#include <gtest/gtest.h>

#include "game/flow/RunSession.h"

namespace game {
namespace {

// The car is put at x = 0.1 * s in step s, so a test can tell from a decoded x which step it
// reads: step 6 must come back as 0.6.
std::vector<std::uint8_t> recordingOfCar(int car, int steps) {
    RunRecording r;
    r.car = car;
    r.parts = 1;
    for (int s = 0; s < steps; ++s) {
        const RunPose pose[] = {{0.1f * static_cast<float>(s), 0.75f, 0}};
        r.add(kInputRightButton, pose);
    }
    return encodeRecording(r);
}

TEST(RunSession, KeepsEveryRunInOrder) {
    const std::vector<std::vector<std::uint8_t>> runs = {recordingOfCar(0, 40),
                                                         recordingOfCar(5, 7)};
    std::vector<RunRecording> back;
    std::string error;
    ASSERT_TRUE(decodeSession(encodeSession(runs), back, error)) << error;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].car, 0);
    EXPECT_EQ(back[0].steps(), 40);
    EXPECT_EQ(back[1].car, 5);
    // Seven steps are numbered 0 to 6, so this reads the last pose of the second run. Together
    // with the 40 steps of the first run it shows that neither run spilled into the other.
    EXPECT_NEAR(back[1].pose(6, 0).x, 0.6f, 0.001f);
}

TEST(RunSession, RefusesFilesOfOtherVersionsCutShortOrDamaged) {
    const std::vector<std::vector<std::uint8_t>> runs = {recordingOfCar(0, 40),
                                                         recordingOfCar(1, 40)};
    const std::vector<std::uint8_t> good = encodeSession(runs);
    std::vector<std::uint8_t> newer = good;
    // The reason expected below spells out the number 2, so raising kSessionFormatVersion means
    // changing that text as well.
    newer[8] = kSessionFormatVersion + 1;
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    std::vector<std::uint8_t> innerDamage = good;
    // One flipped bit near the end leaves the length as it was, so only a check of the content of
    // the second run can notice it.
    innerDamage[good.size() - 20] ^= 0x10;
    const std::string text = "fps 50\nstart\n";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"a script", {text.begin(), text.end()}, "not a Ridgeline replay file"},
        {"newer", newer, "format version 2"},
        {"cut in the second run", {good.begin(), good.end() - 3}, "run 2 of 2 is cut short"},
        {"bytes after the end", longer, "bytes after its last run"},
        {"a damaged run", innerDamage, "run 2 of the replay file"},
        {"no runs", encodeSession({}), "0 runs"},
    };
    for (const Case& c : cases) {
        // Starting with one element lets the size check below show that a refused file leaves the
        // caller's vector alone, neither cleared nor partly filled.
        std::vector<RunRecording> out(1);
        std::string error;
        EXPECT_FALSE(decodeSession(c.bytes, out, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(out.size(), 1u) << c.name;
    }
    // Tries every proper prefix, from no bytes at all to one byte short. The whole file is left
    // out because it is the valid one.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::vector<RunRecording> out;
        std::string error;
        EXPECT_FALSE(decodeSession(std::span(good).first(n), out, error)) << n;
    }
}

}  // namespace
}  // namespace game
