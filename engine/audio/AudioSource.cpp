/*
 * Keeps a source's settings whether or not it has a voice, and forwards them to the mixer while it
 * has one. The setters change settings_ and push() hands the whole set over; onActiveChanged takes
 * or releases the voice, and a nonzero voice_ implies that mixer_ is set. A play() that comes
 * before the voice exists is remembered in playWhenAlive_ and carried out on activation.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace rl {

// One flag serves both volume and pitch, so after a refused volume a refused pitch is not logged.
void AudioSource::refuse(const char* what, float value) {
    if (refusedOnce_) return;
    refusedOnce_ = true;
    log::error("AudioSource " + gameObject().path() + ": refused " + what + " " +
               std::to_string(value));
}

void AudioSource::push() {
    if (voice_) mixer_->configure(voice_, settings_);
}

void AudioSource::setClip(const AudioClip* clip) {
    if (clip == settings_.clip) return;
    // Also drops a play still pending for the old clip, which the mixer could not know of.
    stop();
    settings_.clip = clip;
    push();
}

void AudioSource::setVolume(float volume) {
    // Tested before the clamp, which would turn infinity into 1 and let NaN through; a finite 1.5
    // becomes 1.
    if (!std::isfinite(volume)) return refuse("volume", volume);
    settings_.volume = std::clamp(volume, 0.0f, 1.0f);
    push();
}

void AudioSource::setPitch(float pitch) {
    // The mixer advances a position by seconds times pitch, so at pitch 0 a clip would never end.
    if (!std::isfinite(pitch) || pitch <= 0) return refuse("pitch", pitch);
    settings_.pitch = pitch;
    push();
}

void AudioSource::setLoop(bool loop) {
    settings_.loop = loop;
    push();
}

void AudioSource::play() {
    if (voice_) {
        mixer_->play(voice_);
        return;
    }
    // Not alive yet: inside a build scope the source comes to life when the scope closes.
    if (isActiveAndEnabled() && !destroyRequested()) playWhenAlive_ = true;
}

void AudioSource::stop() {
    playWhenAlive_ = false;
    if (voice_) mixer_->stop(voice_);
}

bool AudioSource::isPlaying() const {
    return voice_ && mixer_->isPlaying(voice_);
}

float AudioSource::time() const {
    return voice_ ? mixer_->position(voice_) : 0.0f;
}

void AudioSource::onActiveChanged(bool active) {
    if (!active) {
        playWhenAlive_ = false;
        // The voice number is zeroed after the release, so isPlaying() and time() then answer
        // false and 0 without asking the mixer.
        if (voice_) mixer_->releaseVoice(voice_);
        voice_ = 0;
        return;
    }
    mixer_ = engine().service<Mixer>();
    if (!mixer_) {
        static bool reported = false;
        if (!reported) log::error("AudioSource: the engine has no mixer; sources stay silent");
        reported = true;
        playWhenAlive_ = false;
        return;
    }
    voice_ = mixer_->createVoice();
    // Settings go first: a new voice has no clip, and the mixer ignores play() on a voice without
    // one.
    mixer_->configure(voice_, settings_);
    if (playWhenAlive_ || (playOnAwake && settings_.clip)) mixer_->play(voice_);
    playWhenAlive_ = false;
}

void AudioSource::bind(TypeRegistry& r) {
    r.add<AudioSource, Component>("AudioSource")
        .property<const AudioClip*>(
            "clip", [](AudioSource& s) { return s.clip(); },
            [](AudioSource& s, const AudioClip* const& v) { s.setClip(v); })
        .property<float>(
            "volume", [](AudioSource& s) { return s.volume(); },
            [](AudioSource& s, const float& v) { s.setVolume(v); })
        .property<float>(
            "pitch", [](AudioSource& s) { return s.pitch(); },
            [](AudioSource& s, const float& v) { s.setPitch(v); })
        .property<bool>(
            "loop", [](AudioSource& s) { return s.loop(); },
            [](AudioSource& s, const bool& v) { s.setLoop(v); })
        .field("playOnAwake", &AudioSource::playOnAwake)
        // Writing true plays the clip from its start, false stops it.
        .property<bool>(
            "playing", [](AudioSource& s) { return s.isPlaying(); },
            [](AudioSource& s, const bool& v) { v ? s.play() : s.stop(); })
        .property<float>("time", [](AudioSource& s) { return s.time(); });
}

}  // namespace rl
