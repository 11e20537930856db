/*
 * Packs the encoded recordings of a session into one block of bytes and unpacks them again. The
 * block is a magic word, a version byte, a four-byte count, and then each run behind its own
 * four-byte length. `encodeSession` copies the runs in as they are, while `decodeSession` passes
 * each slice to `decodeRecording`. One bad run refuses the whole file, and the caller's list is
 * replaced only once everything has been read.
 */
#include "game/flow/RunSession.h"

#include <cstring>

namespace game {
namespace {

constexpr char kSessionMagic[] = {'R', 'L', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr std::size_t kMaxSessionRuns = 100'000;

void putRunLength(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Moves `at` past the number on success and leaves it alone on failure. `at` must not exceed the
// size, or the unsigned subtraction would wrap to a huge value.
bool getRunLength(std::span<const std::uint8_t> bytes, std::size_t& at, std::uint64_t& value) {
    if (bytes.size() - at < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint64_t{bytes[at++]} << (8 * i);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodeSession(std::span<const std::vector<std::uint8_t>> runs) {
    std::vector<std::uint8_t> out(std::begin(kSessionMagic), std::end(kSessionMagic));
    out.push_back(static_cast<std::uint8_t>(kSessionFormatVersion));
    putRunLength(out, runs.size());
    for (const auto& run : runs) {
        putRunLength(out, run.size());
        out.insert(out.end(), run.begin(), run.end());
    }
    return out;
}

bool decodeSession(std::span<const std::uint8_t> bytes, std::vector<RunRecording>& out,
                   std::string& error) {
    if (bytes.size() < sizeof kSessionMagic ||
        std::memcmp(bytes.data(), kSessionMagic, sizeof kSessionMagic) != 0) {
        error = "not a Ridgeline replay file";
        return false;
    }
    std::size_t at = sizeof kSessionMagic;
    if (at == bytes.size()) {
        error = "a replay file cut short in its header";
        return false;
    }
    const int version = bytes[at++];
    if (version != kSessionFormatVersion) {
        error = "a replay file of format version " + std::to_string(version) +
                "; this game reads version " + std::to_string(kSessionFormatVersion);
        return false;
    }
    std::uint64_t count = 0;
    if (!getRunLength(bytes, at, count)) {
        error = "a replay file cut short in its header";
        return false;
    }
    // Zero runs are refused as well as too many, so a successful decode yields at least one.
    if (count == 0 || count > kMaxSessionRuns) {
        error = "a replay file of " + std::to_string(count) + " runs";
        return false;
    }
    std::vector<RunRecording> runs;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t size = 0;
        // The length is read first, which moves `at`, so the second test counts only what follows
        // it. Subtracting avoids an `at + size` that could overflow.
        if (!getRunLength(bytes, at, size) || bytes.size() - at < size) {
            error = "a replay file that is truncated (run " + std::to_string(i + 1) + " of " +
                    std::to_string(count) + " is cut short)";
            return false;
        }
        RunRecording run;
        std::string problem;
        // `decodeRecording` needs its checksum to end the slice exactly, so a wrong length is
        // refused here too.
        if (!decodeRecording(bytes.subspan(at, size), run, problem)) {
            error = "run " + std::to_string(i + 1) + " of the replay file is " + problem;
            return false;
        }
        at += size;
        runs.push_back(std::move(run));
    }
    if (at != bytes.size()) {
        error = "a replay file with bytes after its last run";
        return false;
    }
    out = std::move(runs);
    return true;
}

}  // namespace game
