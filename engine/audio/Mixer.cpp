#include "engine/audio/Mixer.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace rl {

namespace {
// Positions sum float frame times; a clip of 0.1 s must be over after five frames of
// 0.02 s, whose sum falls a few nanoseconds short (the engine's timers allow the same).
constexpr double kEndTolerance = 1e-5;
}  // namespace

Mixer::State* Mixer::find(Voice voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}
const Mixer::State* Mixer::find(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

Mixer::Voice Mixer::createVoice() {
    Voice voice = next_++;
    voices_.emplace(voice, State{});
    deviceCreate(voice);
    return voice;
}

void Mixer::releaseVoice(Voice voice) {
    if (!find(voice)) return;
    deviceRelease(voice);
    voices_.erase(voice);
}

void Mixer::configure(Voice voice, const VoiceSettings& settings) {
    State* state = find(voice);
    if (!state) return;
    if (state->playing && settings.clip != state->settings.clip) stop(voice);
    state->settings = settings;
    deviceConfigure(voice, settings);
}

void Mixer::play(Voice voice) {
    State* state = find(voice);
    if (!state || !state->settings.clip) return;
    state->playing = true;
    state->position = 0;
    devicePlay(voice);
    const VoiceSettings& s = state->settings;
    if (s.loop) return;
    ++plays_;
    ++playsByClip_[s.clip->name()];
    last_ = PlayRecord{s.clip->name(), s.volume, s.pitch};
}

void Mixer::stop(Voice voice) {
    State* state = find(voice);
    if (!state || !state->playing) return;
    state->playing = false;
    state->position = 0;
    deviceStop(voice);
}

bool Mixer::isPlaying(Voice voice) const {
    const State* state = find(voice);
    if (!state || !state->playing) return false;
    // A clip of no length is over as soon as it starts.
    return state->settings.loop || state->position + kEndTolerance < state->settings.clip->length();
}

float Mixer::position(Voice voice) const {
    const State* state = find(voice);
    return state && state->playing ? static_cast<float>(state->position) : 0.0f;
}

void Mixer::advance(float seconds) {
    devicePoll();
    if (!std::isfinite(seconds) || seconds <= 0) return;
    for (auto& [voice, state] : voices_) {
        if (!state.playing) continue;
        double length = state.settings.clip->length();
        state.position += static_cast<double>(seconds) * state.settings.pitch;
        if (state.settings.loop) {
            state.position = length > 0 ? std::fmod(state.position, length) : 0;
        } else if (state.position + kEndTolerance >= length) {
            // The device has run out of samples too; nothing to tell it.
            state.playing = false;
            state.position = 0;
        }
    }
}

int Mixer::plays(std::string_view clip) const {
    auto it = playsByClip_.find(clip);
    return it == playsByClip_.end() ? 0 : it->second;
}

}  // namespace rl
