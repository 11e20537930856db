#pragma once
// A small synthesizer for the game's own sounds: band-limited wavetable tones with
// envelopes, pitch slides and vibrato, filtered noise, mixed into one mono track.
// Everything is computed with fixed-point phases and a seeded noise generator, so the
// same recipe gives the same samples every time.
#include <cstdint>
#include <string_view>
#include <vector>

namespace rl::synth {

inline constexpr int kSampleRate = 22050;  // samples per second of every synthesized clip

enum class Wave { Sine, Triangle, Square, Saw };

// Level over time: a linear attack to 1, a curved (quadratic) decay to `sustain` while the
// note is held, then a linear release to 0 after it.
struct Envelope {
    float attack = 0.005f;  // seconds
    float decay = 0.1f;     // seconds from 1 down to sustain
    float sustain = 0;      // level 0..1 while held
    float release = 0.03f;  // seconds from the held level to 0 after the hold
};

struct Tone {
    float start = 0;         // seconds from the track's start
    float hold = 0.1f;       // seconds before the release begins
    float frequency = 440;   // Hz at the start
    float slideTo = 0;       // Hz reached at the end of the hold (0: no slide)
    Wave wave = Wave::Sine;  //
    float gain = 0.3f;       // peak amplitude, 0..1
    Envelope envelope;       //
    float vibratoDepth = 0;  // fraction of the frequency (0.01 is about a sixth of a tone)
    float vibratoRate = 5;   // Hz
};

struct Noise {
    float start = 0;      // seconds from the track's start
    float hold = 0.05f;   // seconds before the release begins
    float gain = 0.3f;    // peak amplitude, 0..1
    float cutoff = 4000;  // Hz of the one-pole low-pass (brightness)
    float highPass = 0;   // Hz of a one-pole high-pass (0: none), for hi-hats
    Envelope envelope;    //
};

// A mono track being mixed. A looping track wraps what runs past its end to its start,
// so a tail ringing over the loop point is heard at the top of the next round.
class Track {
  public:
    Track(float seconds, bool loop, std::uint32_t seed = 1);

    void add(const Tone& tone);
    void add(const Noise& noise);
    // Mixes another track in from `delay` seconds on, scaled by `gain` (a looping track
    // wraps what runs past its end).
    void add(const Track& other, float gain, float delay = 0);
    // Scales the track so that its loudest sample reaches `peak` and converts it to 16 bits.
    std::vector<std::int16_t> finish(float peak = 0.9f) const;

    float seconds() const { return static_cast<float>(samples_.size()) / kSampleRate; }

  private:
    // How many of `count` samples from `first` land in the track (all, when it loops).
    long span(long first, long count) const;
    // Adds `count` samples of `sample` from sample `first`, shaped by the envelope.
    template <class Sample>
    void mix(long first, long count, const Envelope& envelope, float hold, float gain,
             Sample&& sample);
    std::vector<float> samples_;
    bool loop_;
    std::uint32_t noiseState_;
};

// Frequency of a note name such as "A4", "C#5", "Bb3" (equal temperament, A4 = 440 Hz);
// 0 for anything else.
float noteFrequency(std::string_view name);

}  // namespace rl::synth
