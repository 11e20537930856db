// A replay file (and a best run's recording in the saved data) on arbitrary bytes. The
// bytes are also read as a recording with a right checksum added, so the fuzzer gets past
// the checksum to the steps; a recording that reads must read the same once written again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/flow/RunRecording.h"
#include "game/flow/RunSession.h"

namespace {

bool same(const game::RunRecording& a, const game::RunRecording& b) {
    return a.car == b.car && a.theme == b.theme && a.seed == b.seed && a.step == b.step &&
           a.parts == b.parts && a.inputs == b.inputs && a.poses == b.poses;
}

void readRecording(std::span<const std::uint8_t> bytes) {
    game::RunRecording run;
    std::string error;
    if (!game::decodeRecording(bytes, run, error)) return;
    game::RunRecording again;
    if (!game::decodeRecording(game::encodeRecording(run), again, error) || !same(run, again))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rl::log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::vector<game::RunRecording> runs;
    std::string error;
    game::decodeSession(bytes, runs, error);
    readRecording(bytes);

    std::vector<std::uint8_t> sealed(bytes.begin(), bytes.end());
    const std::uint32_t sum = game::recordingChecksum(sealed);
    for (int i = 0; i < 4; ++i) sealed.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    readRecording(sealed);
    rl::log::reset();
    return 0;
}
