#pragma once
// Clips of exact lengths for the audio tests: 1000 samples a second, silent.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace rl::test {

inline std::unique_ptr<AudioClip> clipOf(std::string name, float seconds) {
    auto samples = std::make_shared<ClipSamples>();
    samples->sampleRate = 1000;
    samples->samples.assign(static_cast<std::size_t>(seconds * 1000 + 0.5f), 0);
    return std::make_unique<AudioClip>(std::move(name), std::move(samples));
}

}  // namespace rl::test
