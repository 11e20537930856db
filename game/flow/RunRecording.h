#pragma once
// What a run needs to be seen again: the car, the theme, the seed and, per physics step, the
// drive input and the pose of each of the car's bodies (the body, then its wheels).
//
// Poses are quantised (a thousandth of a unit, a hundredth of a degree) and stored as the
// change of their change from step to step, which is near zero on a steady drive, in
// variable-length integers: a minute of driving takes some tens of kilobytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace game {

// Drive input of one step, as bits.
enum RunInput : std::uint8_t {
    kInputRightButton = 1,
    kInputLeftButton = 2,
    kInputRightKey = 4,
    kInputLeftKey = 8,
};

struct RunPose {
    float x = 0, y = 0;  // world units
    float rotation = 0;  // degrees
};

struct RunRecording {
    static constexpr int kFormatVersion = 2;  // 2 added `metres`; version 1 still reads
    static constexpr int kMaxParts = 16;
    static constexpr int kMaxSteps = 1'000'000;  // over five hours at 50 steps a second

    int car = 0;                       // index into the run controller's car list
    int theme = 0;                     // background theme index
    int metres = -1;                   // the run's distance; -1 unknown (version 1)
    std::uint64_t seed = 0;            // the engine's random seed of the session
    float step = 0.02f;                // seconds of game time per recorded step
    int parts = 0;                     // bodies recorded per step
    std::vector<std::uint8_t> inputs;  // one per step
    std::vector<std::int32_t> poses;   // per step, per part: x, y (1/1000 unit), angle (1/100°)

    int steps() const { return static_cast<int>(inputs.size()); }
    bool empty() const { return inputs.empty(); }
    void clearSteps();
    // Appends one step; `pose` holds `parts` entries.
    void add(std::uint8_t input, std::span<const RunPose> pose);
    RunPose pose(int stepIndex, int part) const;
};

// The file and saved-data form: a magic word, the format version, the header, the steps and
// a checksum of everything before it.
std::vector<std::uint8_t> encodeRecording(const RunRecording& recording);
// The checksum that ends an encoded recording, of every byte before it.
std::uint32_t recordingChecksum(std::span<const std::uint8_t> bytes);
// False with a one-line reason (not a recording, another version, truncated, damaged).
bool decodeRecording(std::span<const std::uint8_t> bytes, RunRecording& out, std::string& error);

}  // namespace game
