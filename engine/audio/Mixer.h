#pragma once
// The mixer: the voices that audio sources play on. Each voice plays one clip at a volume
// and a pitch, once or looping.
//
// Whether a voice is playing is worked out here, the same for every backend: a clip of
// length L played at pitch p sounds for L / p seconds of real time, counted by advance()
// (the audio system passes each frame's unscaled time, since a sound device plays in real
// time whatever the game's time scale). So game logic that asks "is it still sounding?"
// gets the same answer with a sound card and without one; a backend only mirrors the
// commands to its device.
//
// The mixer also counts the effect plays (plays of clips that do not loop; music loops)
// for the headless driver.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rl {

class AudioClip;

struct VoiceSettings {
    const AudioClip* clip = nullptr;  // none: the voice stays silent
    float volume = 1;                 // gain, 0..1
    float pitch = 1;                  // playback speed factor, above 0
    bool loop = false;                // start again at the end
};

// One effect play, as the driver prints it.
struct PlayRecord {
    std::string clip;  // the clip asset's name
    float volume = 0;  // 0..1
    float pitch = 0;   // playback speed factor
};

class Mixer {
  public:
    using Voice = std::uint32_t;  // 0 is no voice

    virtual ~Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    Voice createVoice();
    void releaseVoice(Voice voice);
    // A different clip stops the voice first.
    void configure(Voice voice, const VoiceSettings& settings);
    // Plays the clip from its start (again, if it was playing).
    void play(Voice voice);
    void stop(Voice voice);
    bool isPlaying(Voice voice) const;
    // Seconds into the clip, at pitch 1; 0 when stopped.
    float position(Voice voice) const;
    // Real seconds have passed: playing voices move on, finished ones stop.
    void advance(float seconds);

    int voiceCount() const { return static_cast<int>(voices_.size()); }
    // Effect plays so far, in total and of one clip; the last one.
    int plays() const { return plays_; }
    int plays(std::string_view clip) const;
    std::optional<PlayRecord> last() const { return last_; }

  protected:
    Mixer() = default;
    // The device side of each command, called after the voice's state has changed.
    virtual void deviceCreate(Voice voice) = 0;
    virtual void deviceRelease(Voice voice) = 0;
    virtual void deviceConfigure(Voice voice, const VoiceSettings& settings) = 0;
    virtual void devicePlay(Voice voice) = 0;
    virtual void deviceStop(Voice voice) = 0;
    // Once a frame, before the voices move on: a backend whose device opens late takes it
    // up here.
    virtual void devicePoll() {}

    // Every voice as it stands: the backend can mirror them all onto a device that has just
    // opened. `position` is seconds into the clip at pitch 1.
    template <class Visit>
    void forEachVoice(Visit&& visit) const {
        for (const auto& [voice, state] : voices_)
            visit(voice, state.settings, state.playing, state.position);
    }

  private:
    struct State {
        VoiceSettings settings;
        bool playing = false;
        double position = 0;  // seconds into the clip at pitch 1
    };
    State* find(Voice voice);
    const State* find(Voice voice) const;

    std::map<Voice, State> voices_;
    Voice next_ = 1;
    int plays_ = 0;
    std::map<std::string, int, std::less<>> playsByClip_;
    std::optional<PlayRecord> last_;
};

// No device: the voices' state is all there is. For the headless driver and tests.
class HeadlessMixer final : public Mixer {
  protected:
    void deviceCreate(Voice) override {}
    void deviceRelease(Voice) override {}
    void deviceConfigure(Voice, const VoiceSettings&) override {}
    void devicePlay(Voice) override {}
    void deviceStop(Voice) override {}
};

}  // namespace rl
