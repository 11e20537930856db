#pragma once
// A component that plays clips on a voice of the engine's Mixer service. The voice is
// taken when the source comes to life and given back when it is switched off or destroyed,
// which also silences it. Play-on-awake starts the clip each time the source comes to life.
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace rl {

class AudioClip;

class AudioSource final : public Component {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    bool playOnAwake = true;  // play the clip when the source comes to life

    const AudioClip* clip() const { return settings_.clip; }
    // A different clip stops the source.
    void setClip(const AudioClip* clip);
    float volume() const { return settings_.volume; }
    // Clamped to 0..1; a non-finite volume is refused (logged once per source).
    void setVolume(float volume);
    float pitch() const { return settings_.pitch; }
    // Playback speed factor; anything but a finite number above 0 is refused (logged once).
    void setPitch(float pitch);
    bool loop() const { return settings_.loop; }
    void setLoop(bool loop);

    // Plays the clip from its start. A source whose object is switched off does not play;
    // one still being built plays as soon as it comes to life.
    void play();
    void stop();
    bool isPlaying() const;
    // Seconds into the clip at pitch 1 (0 when stopped).
    float time() const;

  protected:
    void onActiveChanged(bool active) override;

  private:
    void refuse(const char* what, float value);
    void push();

    VoiceSettings settings_;
    Mixer* mixer_ = nullptr;  // the mixer that gave the voice
    Mixer::Voice voice_ = 0;
    bool playWhenAlive_ = false;
    bool refusedOnce_ = false;
};

}  // namespace rl
