#pragma once
// Clips of exact lengths for the audio tests: 1000 samples a second, silent.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace rl::test {

inline std::unique_ptr<AudioClip> clipOf(std::string name, float seconds) {
    auto samples = std::make_shared<ClipSamples>(
        1000, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000 + 0.5f)), false);
    return std::make_unique<AudioClip>(std::move(name), std::move(samples));
}

}  // namespace rl::test
