#pragma once
// The mixer on a sound device through OpenAL Soft: one buffer per clip, uploaded on its
// first use, and one source per voice. Without a device (none present, or OpenAL failing
// to open it) the game plays on silently: one error-log line, and the voices keep their
// state exactly as the headless mixer's do.
//
// Opening a device can take tens of milliseconds (a sound server to reach), so it opens in
// the background while the game starts (on a worker; in the web page, at the first frame).
// Until it is there the voices live in the mixer alone; the first frame after it opened
// puts every voice on it as it stands, a loop that began meanwhile at the point it has
// reached.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/core/Background.h"

namespace rl {

struct ClipSamples;

class OpenALMixer final : public Mixer {
  public:
    // Opens the named output device (nullptr: the system's default one) on a worker;
    // `launch` std::launch::deferred instead opens it at the next frame boundary, or at
    // hasDevice() if that comes first (kBackground is deferred in the web page).
    explicit OpenALMixer(const char* deviceName = nullptr, std::launch launch = kBackground);
    ~OpenALMixer() override;

    // Whether a device opened, waiting for the opening if it is still going on.
    bool hasDevice();
    // Whether the device is sounding the voice now (false without a device).
    bool soundingOnDevice(Voice voice) const;

  protected:
    void deviceCreate(Voice voice) override;
    void deviceRelease(Voice voice) override;
    void deviceConfigure(Voice voice, const VoiceSettings& settings) override;
    void devicePlay(Voice voice) override;
    void deviceStop(Voice voice) override;
    void devicePoll() override;

  private:
    struct Device;
    static std::unique_ptr<Device> openDevice(const std::string& name);
    // Takes the device up once its opening has finished (or, with `wait`, once it does):
    // true when there is one.
    bool ready(bool wait);
    struct Buffer {
        std::shared_ptr<const ClipSamples> samples;  // keeps the key's address unique
        unsigned id = 0;
    };
    // The buffer of a clip's samples, uploaded on the first request; 0 when that fails.
    unsigned buffer(const std::shared_ptr<const ClipSamples>& samples);
    unsigned source(Voice voice) const;

    std::string deviceName_;  // for the error line; "" is the default device
    BackgroundWork<std::unique_ptr<Device>> opening_;  // valid until taken up
    std::unique_ptr<Device> device_;
    std::map<Voice, unsigned> sources_;
    std::map<const ClipSamples*, Buffer> buffers_;
    bool sourcesFailedReported_ = false;
};

}  // namespace rl
