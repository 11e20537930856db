#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rl::synth {

namespace {

constexpr int kTableBits = 11;
constexpr int kTableSize = 1 << kTableBits;
constexpr double kTwoPi = 6.283185307179586;

// One period of each wave, built from its first harmonics so that notes up to about
// 1.3 kHz stay below the Nyquist frequency.
struct Tables {
    std::array<std::array<float, kTableSize + 1>, 4> wave{};

    Tables() {
        std::array<double, kTableSize> sine{};
        for (int i = 0; i < kTableSize; ++i) sine[i] = std::sin(kTwoPi * i / kTableSize);
        auto harmonic = [&](int i, int n) { return sine[(i * n) & (kTableSize - 1)]; };
        for (int i = 0; i < kTableSize; ++i) {
            double triangle = 0, square = 0, saw = 0;
            for (int n = 1; n <= 8; ++n) {
                if (n % 2 == 1) {
                    triangle += ((n / 2) % 2 == 0 ? 1.0 : -1.0) * harmonic(i, n) / (n * n);
                    square += harmonic(i, n) / n;
                }
                saw += harmonic(i, n) / n;
            }
            wave[0][i] = static_cast<float>(sine[i]);
            wave[1][i] = static_cast<float>(triangle);
            wave[2][i] = static_cast<float>(square);
            wave[3][i] = static_cast<float>(saw);
        }
        // Every wave peaks at 1, so a tone's gain means the same for all of them.
        for (auto& table : wave) {
            float peak = 0;
            for (int i = 0; i < kTableSize; ++i) peak = std::max(peak, std::fabs(table[i]));
            for (int i = 0; i < kTableSize; ++i) table[i] /= peak;
            table[kTableSize] = table[0];  // for interpolation
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

// A 32-bit phase: the top bits index the table, the next 16 interpolate.
float lookup(const std::array<float, kTableSize + 1>& table, std::uint32_t phase) {
    std::uint32_t index = phase >> (32 - kTableBits);
    float frac = static_cast<float>((phase >> (16 - kTableBits)) & 0xFFFF) * (1.0f / 65536.0f);
    return table[index] + (table[index + 1] - table[index]) * frac;
}

std::uint32_t phaseStep(double frequency) {
    return static_cast<std::uint32_t>(frequency / kSampleRate * 4294967296.0);
}

// The envelope's level at `t` seconds after the note's start.
float level(const Envelope& e, float hold, float t) {
    auto held = [&](float at) {
        if (at < e.attack) return at / e.attack;
        float x = e.decay > 0 ? std::min(1.0f, (at - e.attack) / e.decay) : 1.0f;
        return e.sustain + (1 - e.sustain) * (1 - x) * (1 - x);
    };
    if (t < hold) return held(t);
    if (e.release <= 0) return 0;
    float r = (t - hold) / e.release;
    return r >= 1 ? 0 : held(hold) * (1 - r);
}

long toSample(float seconds) {
    return std::lround(static_cast<double>(seconds) * kSampleRate);
}

}  // namespace

Track::Track(float seconds, bool loop, std::uint32_t seed)
    : samples_(static_cast<std::size_t>(std::max(1L, toSample(seconds)))),
      loop_(loop),
      noiseState_(seed ? seed : 1) {}

long Track::span(long first, long count) const {
    long size = static_cast<long>(samples_.size());
    return loop_ ? count : std::clamp(size - first, 0L, count);
}

// The envelope and the pitch move in blocks of 16 samples (0.7 ms), the level linearly
// within a block: inaudible, and it keeps the per-sample work to a lookup and an add.
constexpr long kBlock = 16;

template <class Sample>
void Track::mix(long first, long count, const Envelope& envelope, float hold, float gain,
                Sample&& sample) {
    long size = static_cast<long>(samples_.size());
    count = span(first, count);
    if (count <= 0) return;
    long index = first % size;
    float to = gain * level(envelope, hold, 0);
    float block[kBlock];
    for (long done = 0; done < count; done += kBlock) {
        long n = std::min(kBlock, count - done);
        float from = to;
        to = gain * level(envelope, hold, static_cast<float>(done + n) / kSampleRate);
        float change = (to - from) / static_cast<float>(n);
        sample.block(done);
        for (long j = 0; j < n; ++j) block[j] = sample.next();
        // A looping track wraps at its end; span() keeps a one-shot track's notes inside.
        for (long j = 0; j < n; ++j) {
            samples_[static_cast<std::size_t>(index)] +=
                (from + change * static_cast<float>(j)) * block[j];
            if (++index == size) index = 0;
        }
    }
}

void Track::add(const Tone& tone) {
    struct Oscillator {
        const Tone& tone;
        const std::array<float, kTableSize + 1>& table =
            tables().wave[static_cast<std::size_t>(tone.wave)];
        long holdCount = std::max(1L, toSample(tone.hold));
        // The slide is a constant ratio per block: an even glide in pitch.
        double ratio = tone.slideTo > 0
                           ? std::pow(static_cast<double>(tone.slideTo) / tone.frequency,
                                      static_cast<double>(kBlock) / static_cast<double>(holdCount))
                           : 1.0;
        double frequency = tone.frequency;
        std::uint32_t phase = 0, step = 0;
        std::uint32_t vibratoPhase = 0;
        std::uint32_t vibratoStep =
            phaseStep(tone.vibratoRate) * static_cast<std::uint32_t>(kBlock);

        void block(long done) {
            double f = frequency;
            if (tone.vibratoDepth > 0) {
                f *= 1.0 + tone.vibratoDepth * lookup(tables().wave[0], vibratoPhase);
                vibratoPhase += vibratoStep;
            }
            step = phaseStep(f);
            if (done < holdCount) frequency *= ratio;
        }
        float next() {
            float v = lookup(table, phase);
            phase += step;
            return v;
        }
    } oscillator{tone};
    mix(toSample(tone.start), toSample(tone.hold + tone.envelope.release), tone.envelope, tone.hold,
        tone.gain, oscillator);
}

void Track::add(const Noise& noise) {
    auto coefficient = [](float cutoff) {
        return static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff / kSampleRate));
    };
    struct Source {
        std::uint32_t& state;
        float lowK, highK;
        float low = 0, slow = 0;
        void block(long) {}
        float next() {
            // xorshift32: the same sequence for the same seed.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            float white = static_cast<float>(state) * (2.0f / 4294967296.0f) - 1.0f;
            low += lowK * (white - low);
            slow += highK * (low - slow);
            return low - slow;
        }
    } source{noiseState_, coefficient(noise.cutoff),
             noise.highPass > 0 ? coefficient(noise.highPass) : 0.0f};
    mix(toSample(noise.start), toSample(noise.hold + noise.envelope.release), noise.envelope,
        noise.hold, noise.gain, source);
}

void Track::add(const Track& other, float gain, float delay) {
    long size = static_cast<long>(samples_.size());
    long from = 0, to = toSample(delay);
    long left = loop_ ? static_cast<long>(other.samples_.size())
                      : span(to, static_cast<long>(other.samples_.size()));
    // In runs that stop at the end of this track, where a loop wraps to its start.
    while (left > 0) {
        to %= size;
        long run = std::min(left, size - to);
        float* out = samples_.data() + to;
        const float* in = other.samples_.data() + from;
        for (long i = 0; i < run; ++i) out[i] += gain * in[i];
        from += run;
        to += run;
        left -= run;
    }
}

std::vector<std::int16_t> Track::finish(float peak) const {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    float scale = loudest > 0 ? peak / loudest : 0;
    std::vector<std::int16_t> out(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        float v = std::clamp(samples_[i] * scale, -1.0f, 1.0f) * 32767.0f;
        // Rounded to the nearest (halves up) through a positive number, which truncates.
        out[i] = static_cast<std::int16_t>(static_cast<int>(v + 32768.5f) - 32768);
    }
    return out;
}

float noteFrequency(std::string_view name) {
    if (name.size() < 2) return 0;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        ++semitone, ++i;
    else if (name[i] == 'b')
        --semitone, ++i;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0;
    int midi = 12 * (name[i] - '0' + 1) + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

}  // namespace rl::synth
