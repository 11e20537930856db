#pragma once
// A replay file: the recordings of every run of one session, in the order they were driven.
// It states its own format version; each recording inside states its own too.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/flow/RunRecording.h"

namespace game {

inline constexpr int kSessionFormatVersion = 1;

// `runs` holds each run's encoded recording (encodeRecording).
std::vector<std::uint8_t> encodeSession(std::span<const std::vector<std::uint8_t>> runs);
// False with a one-line reason: not a replay file, another version, cut short, or a run in
// it that is not a whole recording.
bool decodeSession(std::span<const std::uint8_t> bytes, std::vector<RunRecording>& out,
                   std::string& error);

}  // namespace game
