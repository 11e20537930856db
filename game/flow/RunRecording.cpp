/*
 * Turns a run's recorded steps into bytes and back. `add` rounds each pose to whole units and
 * appends it to flat lists, and `pose` converts an entry back to floats. `encodeRecording` writes
 * the header, the steps as changes of changes through `Writer`, and a closing checksum.
 * `decodeRecording` undoes this through `Reader`, checking the magic, the version, the checksum
 * and the header's ranges in that order before it rebuilds the steps. Writer and reader must agree
 * on the order and width of the fields, so a change to one needs the same change in the other and
 * a new format version.
 */
#include "game/flow/RunRecording.h"

#include <cmath>
#include <cstring>

namespace game {
namespace {

constexpr char kRecordingMagic[] = {'R', 'L', 'R', 'U', 'N'};
constexpr float kPositionUnits = 1000.0f;  // per world unit
constexpr float kAngleUnits = 100.0f;      // per degree
constexpr int kChannels = 3;               // x, y, angle

// Rounds to the nearest whole unit: 1.25 at 1000 units gives 1250. NaN and infinity become 0, and
// larger values are clamped to two thousand million, because casting a double that does not fit an
// int32 is undefined.
std::int32_t quantise(float value, float units) {
    const double scaled = std::round(static_cast<double>(value) * units);
    if (!std::isfinite(scaled)) return 0;
    constexpr double kLimit = 2'000'000'000.0;
    return static_cast<std::int32_t>(scaled > kLimit ? kLimit
                                                     : (scaled < -kLimit ? -kLimit : scaled));
}

class Writer {
  public:
    std::vector<std::uint8_t> bytes;
    // Least significant byte first, whatever the machine's own byte order: 300 in four bytes is 2C
    // 01 00 00.
    void fixed(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    // Seven bits to a byte, lowest first, with the top bit set while more follow. 300 becomes AC
    // 02, and a value below 128 takes one byte.
    void varint(std::uint64_t value) {
        while (value >= 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    // Folds the sign into the lowest bit, so small values of either sign stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. Without it a negative number would fill ten bytes.
    void signedVarint(std::int64_t value) {
        varint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
    }
};

// Reads what `Writer` wrote. A failure sticks, so a caller may read several fields in a row and
// test `failed()` once afterwards; until then a returned 0 may be a value or a failure.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool failed() const { return failed_; }
    std::size_t left() const { return bytes_.size() - at_; }
    std::uint64_t fixed(int size) {
        if (left() < static_cast<std::size_t>(size)) return fail();
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) value |= std::uint64_t{bytes_[at_++]} << (8 * i);
        return value;
    }
    std::uint64_t varint() {
        std::uint64_t value = 0;
        // Ten bytes at most (shifts 0 to 63), enough for 64 bits; a number that still continues
        // after them is a failure.
        for (int shift = 0; shift < 64; shift += 7) {
            if (left() == 0) return fail();
            const std::uint8_t b = bytes_[at_++];
            value |= std::uint64_t{b & 0x7fu} << shift;
            if (!(b & 0x80)) return value;
        }
        return fail();
    }
    std::int64_t signedVarint() {
        const std::uint64_t v = varint();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }

  private:
    std::uint64_t fail() {
        failed_ = true;
        // Moving to the end leaves nothing to read, so later reads fail too instead of resuming in
        // the middle of a field.
        at_ = bytes_.size();
        return 0;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace

std::uint32_t recordingChecksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    // The multiplication wraps at 32 bits by design. Saved recordings carry the result, so
    // changing either constant would make them all fail the check.
    for (std::uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
    return hash;
}

// Drops the steps only; the car, theme, seed and `parts` stay as they were.
void RunRecording::clearSteps() {
    inputs.clear();
    poses.clear();
}

void RunRecording::add(std::uint8_t input, std::span<const RunPose> pose) {
    inputs.push_back(input);
    // Writes exactly `parts` poses whatever the span holds: missing ones become zero poses and
    // surplus ones are ignored. `pose` and `encodeRecording` rely on `poses` holding steps * parts
    // * 3 numbers, so `parts` must not change while there are steps.
    for (int part = 0; part < parts; ++part) {
        const RunPose p =
            part < static_cast<int>(pose.size()) ? pose[static_cast<std::size_t>(part)] : RunPose{};
        poses.push_back(quantise(p.x, kPositionUnits));
        poses.push_back(quantise(p.y, kPositionUnits));
        poses.push_back(quantise(p.rotation, kAngleUnits));
    }
}

RunPose RunRecording::pose(int stepIndex, int part) const {
    // Steps lie one after another, and within a step part after part. With 3 parts, step 2 and
    // part 1 start at (2 * 3 + 1) * 3 = 21. An index past the end gives a zero pose.
    const std::size_t at = (static_cast<std::size_t>(stepIndex) * static_cast<std::size_t>(parts) +
                            static_cast<std::size_t>(part)) *
                           kChannels;
    if (at + kChannels > poses.size()) return {};
    return {static_cast<float>(poses[at] / static_cast<double>(kPositionUnits)),
            static_cast<float>(poses[at + 1] / static_cast<double>(kPositionUnits)),
            static_cast<float>(poses[at + 2] / static_cast<double>(kAngleUnits))};
}

std::vector<std::uint8_t> encodeRecording(const RunRecording& r) {
    Writer w;
    // Only a guess at the size, one byte per number; the vector still grows if the steps need
    // more.
    w.bytes.reserve(64 + static_cast<std::size_t>(r.steps()) *
                             (1 + 3 * static_cast<std::size_t>(r.parts)));
    for (char c : kRecordingMagic) w.bytes.push_back(static_cast<std::uint8_t>(c));
    w.varint(RunRecording::kFormatVersion);
    w.signedVarint(r.car);
    w.signedVarint(r.theme);
    w.signedVarint(r.metres);
    w.fixed(r.seed, 8);
    // Whole microseconds, so 0.02 s is stored as 20000.
    w.varint(static_cast<std::uint64_t>(std::lround(r.step * 1e6)));  // microseconds
    w.varint(static_cast<std::uint64_t>(r.parts));
    w.varint(static_cast<std::uint64_t>(r.steps()));
    const std::size_t channels = static_cast<std::size_t>(r.parts) * kChannels;
    std::vector<std::int64_t> last(channels, 0), lastChange(channels, 0);
    for (int s = 0; s < r.steps(); ++s) {
        w.bytes.push_back(r.inputs[static_cast<std::size_t>(s)]);
        for (std::size_t c = 0; c < channels; ++c) {
            const std::int64_t value = r.poses[static_cast<std::size_t>(s) * channels + c];
            // Stores how much the change itself changed. A channel going 100, 110, 120 has changes
            // 100, 10, 10 and is written as 100, -90, 0, so steady movement costs one byte per
            // channel. Both histories start at zero, as they must in the decoder.
            const std::int64_t change = value - last[c];
            w.signedVarint(change - lastChange[c]);
            last[c] = value;
            lastChange[c] = change;
        }
    }
    // The checksum is computed before `fixed` appends anything, so it covers every earlier byte
    // and not itself.
    w.fixed(recordingChecksum(w.bytes), 4);
    // A member of a local object is not moved by a plain return, so the move here avoids a copy.
    return std::move(w.bytes);
}

bool decodeRecording(std::span<const std::uint8_t> bytes, RunRecording& out, std::string& error) {
    if (bytes.size() < sizeof kRecordingMagic ||
        std::memcmp(bytes.data(), kRecordingMagic, sizeof kRecordingMagic) != 0) {
        error = "not a Ridgeline recording";
        return false;
    }
    Reader in(bytes.subspan(sizeof kRecordingMagic));
    const std::uint64_t version = in.varint();
    if (in.failed()) {
        error = "a recording cut short in its header";
        return false;
    }
    // Checked before the checksum, so that a recording of a newer format is reported as such even
    // if its later layout differs.
    if (version < 1 || version > RunRecording::kFormatVersion) {
        error = "a recording of format version " + std::to_string(version) +
                "; this game reads version " + std::to_string(RunRecording::kFormatVersion);
        return false;
    }
    // The size test keeps the last four bytes from overlapping the magic and makes both slices
    // below valid.
    if (bytes.size() < sizeof kRecordingMagic + 4 ||
        recordingChecksum(bytes.first(bytes.size() - 4)) != Reader(bytes.last(4)).fixed(4)) {
        error = "a recording that is truncated or damaged (its checksum does not match)";
        return false;
    }
    RunRecording r;
    r.car = static_cast<int>(in.signedVarint());
    r.theme = static_cast<int>(in.signedVarint());
    // Version 1 has no such field; reading it there would shift every later one. `metres` then
    // keeps its -1.
    if (version >= 2) r.metres = static_cast<int>(in.signedVarint());
    r.seed = in.fixed(8);
    const std::uint64_t micros = in.varint();
    const std::uint64_t parts = in.varint();
    const std::uint64_t steps = in.varint();
    // These limits also keep the size arithmetic below small: at most 1,000,000 steps of 49 bytes.
    if (in.failed() || micros == 0 || micros > 1'000'000 || parts == 0 ||
        parts > RunRecording::kMaxParts || steps > RunRecording::kMaxSteps) {
        error = "a recording with an impossible header (step, bodies or length out of range)";
        return false;
    }
    r.step = static_cast<float>(micros) / 1e6f;
    r.parts = static_cast<int>(parts);
    const std::size_t channels = parts * kChannels;
    // Every step takes at least one byte per channel and the input byte.
    if (steps * (channels + 1) > in.left()) {
        error = "a recording that is truncated (it promises more steps than it holds)";
        return false;
    }
    r.inputs.reserve(steps);
    r.poses.reserve(steps * channels);
    std::vector<std::int64_t> last(channels, 0), lastChange(channels, 0);
    for (std::uint64_t s = 0; s < steps && !in.failed(); ++s) {
        r.inputs.push_back(static_cast<std::uint8_t>(in.fixed(1)));
        for (std::size_t c = 0; c < channels; ++c) {
            // Poses stay within 32 bits, so no true change of a change is larger than 2^33;
            // a larger one is damage, refused before it can overflow the sums.
            const std::int64_t changeOfChange = in.signedVarint();
            constexpr std::int64_t kLargestChange = std::int64_t{1} << 33;
            if (changeOfChange > kLargestChange || changeOfChange < -kLargestChange) {
                error = "a recording with a pose out of range";
                return false;
            }
            lastChange[c] += changeOfChange;
            last[c] += lastChange[c];
            if (last[c] > INT32_MAX || last[c] < INT32_MIN) {
                error = "a recording with a pose out of range";
                return false;
            }
            r.poses.push_back(static_cast<std::int32_t>(last[c]));
        }
    }
    // Just the four checksum bytes must remain. More means unread data, and fewer means the steps
    // ran into the checksum.
    if (in.failed() || in.left() != 4) {
        error = "a recording whose steps do not match its length";
        return false;
    }
    // `out` is assigned only here, so a refused recording leaves the caller's object untouched.
    out = std::move(r);
    return true;
}

}  // namespace game
