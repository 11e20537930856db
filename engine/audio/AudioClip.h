#pragma once
// A sound the scene refers to by name: 16-bit mono samples synthesized from a recipe when
// the scene file is parsed, shared by every source that plays it.
#include <future>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundRecipes.h"
#include "engine/core/Asset.h"

namespace rl {

class AudioClip final : public Asset {
  public:
    AudioClip(std::string name, std::shared_ptr<const ClipSamples> samples);

    // Seconds the clip lasts at pitch 1.
    float length() const { return samples_->seconds(); }
    const ClipSamples& samples() const { return *samples_; }
    // The shared sample data (what a backend uploads once).
    const std::shared_ptr<const ClipSamples>& shared() const { return samples_; }

  private:
    std::shared_ptr<const ClipSamples> samples_;
};

// The samples of a recipe, synthesized on the first request and kept for the process;
// nullptr for an unknown recipe.
std::shared_ptr<const ClipSamples> recipeSamples(std::string_view recipe);

// Starts making every recipe's samples on a worker, so that they are ready by the time the
// scene file asks for them. The future is ready once all are made; let it finish (its
// destructor waits) before the process ends.
std::future<void> prepareSounds();

// The "clip" asset kind: {"kind": "clip", "recipe": "button_tap"}. On bad input returns
// nullptr and sets `error` to what was wanted.
std::unique_ptr<AudioClip> makeClip(const std::string& name, const nlohmann::json& description,
                                    std::string& error);

}  // namespace rl
