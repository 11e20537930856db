#pragma once
// A sound the scene refers to by name: 16-bit mono samples synthesized from a recipe,
// shared by every source that plays it. The scene file names the recipe; the samples are
// made on the sounds' own worker meanwhile (prepareSounds) and waited for only when the
// clip is first played or measured, so reading the scene never waits for the music.
#include <future>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundRecipes.h"
#include "engine/core/Asset.h"

namespace rl {

class TypeRegistry;

class AudioClip final : public Asset {
  public:
    static void bind(TypeRegistry& r);  // its class by name (an asset has no fields)
    using Samples = std::shared_ptr<const ClipSamples>;
    AudioClip(std::string name, Samples samples);
    // Samples still being made; nullptr when made reads as a clip of no length.
    AudioClip(std::string name, std::shared_future<Samples> samples);

    // Seconds the clip lasts at pitch 1.
    float length() const { return shared()->seconds(); }
    const ClipSamples& samples() const { return *shared(); }
    // The shared sample data (what a backend uploads once); waits for it the first time.
    // Main thread only.
    const Samples& shared() const;

  private:
    std::shared_future<Samples> samples_;
};

// The samples of a recipe, synthesized on the first request and kept for the process;
// nullptr for an unknown recipe.
std::shared_ptr<const ClipSamples> recipeSamples(std::string_view recipe);

// Lets the samples of a recipe go once the sound device holds its own copy of them (the
// game has one device): the clips keep their length. Samples made otherwise are kept.
void releaseSamples(const ClipSamples& samples);

// Starts making every recipe's samples on a worker, so that they are ready by the time the
// scene file asks for them. The future is ready once all are made; let it finish (its
// destructor waits) before the process ends.
std::future<void> prepareSounds();

// The "clip" asset kind: {"kind": "clip", "recipe": "button_tap"}. On bad input returns
// nullptr and sets `error` to what was wanted.
std::unique_ptr<AudioClip> makeClip(const std::string& name, const nlohmann::json& description,
                                    std::string& error);

}  // namespace rl
