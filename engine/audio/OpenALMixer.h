#pragma once
// The mixer on a sound device through OpenAL Soft: one buffer per clip, uploaded on its
// first use, and one source per voice. Without a device (none present, or OpenAL failing
// to open it) the game plays on silently: one error-log line, and the voices keep their
// state exactly as the headless mixer's do.
#include <map>
#include <memory>

#include "engine/audio/Mixer.h"

namespace rl {

struct ClipSamples;

class OpenALMixer final : public Mixer {
  public:
    // Opens the named output device; nullptr opens the system's default one.
    explicit OpenALMixer(const char* deviceName = nullptr);
    ~OpenALMixer() override;

    bool hasDevice() const { return device_ != nullptr; }

  protected:
    void deviceCreate(Voice voice) override;
    void deviceRelease(Voice voice) override;
    void deviceConfigure(Voice voice, const VoiceSettings& settings) override;
    void devicePlay(Voice voice) override;
    void deviceStop(Voice voice) override;

  private:
    struct Device;
    struct Buffer {
        std::shared_ptr<const ClipSamples> samples;  // keeps the key's address unique
        unsigned id = 0;
    };
    // The buffer of a clip's samples, uploaded on the first request; 0 when that fails.
    unsigned buffer(const std::shared_ptr<const ClipSamples>& samples);
    unsigned source(Voice voice) const;

    std::unique_ptr<Device> device_;
    std::map<Voice, unsigned> sources_;
    std::map<const ClipSamples*, Buffer> buffers_;
    bool sourcesFailedReported_ = false;
};

}  // namespace rl
