#include "engine/audio/SoundRecipes.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "engine/audio/Synth.h"

namespace rl {

namespace {

using synth::Envelope;
using synth::Noise;
using synth::Tone;
using synth::Track;
using synth::Wave;

float note(std::string_view name) {
    return synth::noteFrequency(name);
}

// A tone shaped like `shape`, moved to `start` and tuned to `name`.
Tone at(Tone shape, float start, std::string_view name) {
    shape.start = start;
    shape.frequency = note(name);
    return shape;
}

// ---- effects ---------------------------------------------------------------------------

// A soft, bright pop: a falling sine with a little click on top.
ClipSamples buttonTap() {
    Track t(0.09f, false, 11);
    t.add(Tone{0, 0.035f, 1500, 900, Wave::Sine, 0.8f, {0.001f, 0.03f, 0.2f, 0.03f}});
    t.add(Tone{0, 0.01f, 3000, 2400, Wave::Triangle, 0.15f, {0.0005f, 0.008f, 0, 0.006f}});
    t.add(Noise{0, 0.004f, 0.12f, 7000, 2000, {0.0005f, 0.003f, 0, 0.003f}});
    return {synth::kSampleRate, t.finish(), false};
}

// The classic two-note coin chime, B5 then E6, with an octave shimmer.
ClipSamples coin() {
    Track t(0.42f, false, 12);
    Envelope first{0.002f, 0.04f, 0.7f, 0.015f};
    Envelope second{0.002f, 0.3f, 0.0f, 0.05f};
    t.add(Tone{0, 0.065f, note("B5"), 0, Wave::Square, 0.35f, first});
    t.add(Tone{0.07f, 0.3f, note("E6"), 0, Wave::Square, 0.35f, second});
    t.add(Tone{0.07f, 0.25f, note("E7"), 0, Wave::Sine, 0.12f, {0.002f, 0.2f, 0, 0.04f}});
    return {synth::kSampleRate, t.finish(), false};
}

// A cartoon crack and splat: a sharp crack, a squelchy thump, a little sad fall.
ClipSamples eggHit() {
    Track t(0.55f, false, 13);
    t.add(Noise{0, 0.025f, 0.7f, 9000, 1500, {0.0005f, 0.02f, 0.1f, 0.02f}});
    t.add(Noise{0.012f, 0.2f, 0.55f, 900, 80, {0.004f, 0.16f, 0.1f, 0.08f}});
    t.add(Tone{0.005f, 0.14f, 170, 55, Wave::Sine, 0.8f, {0.002f, 0.12f, 0.2f, 0.05f}});
    t.add(Tone{0.1f,
               0.3f,
               note("E5"),
               note("G4"),
               Wave::Triangle,
               0.18f,
               {0.01f, 0.25f, 0.3f, 0.06f},
               0.02f,
               7});
    return {synth::kSampleRate, t.finish(), false};
}

// A hollow knock, like a knuckle on a car roof.
ClipSamples eggCarHit() {
    Track t(0.14f, false, 14);
    t.add(Tone{0, 0.02f, 560, 400, Wave::Sine, 0.8f, {0.0008f, 0.05f, 0.2f, 0.07f}});
    t.add(Tone{0, 0.012f, 1130, 800, Wave::Triangle, 0.25f, {0.0005f, 0.02f, 0, 0.02f}});
    t.add(Noise{0, 0.006f, 0.3f, 5000, 600, {0.0005f, 0.005f, 0, 0.004f}});
    return {synth::kSampleRate, t.finish(), false};
}

// A rising C major arpeggio that opens into a bright chord with sparkles.
ClipSamples carUnlock() {
    Track t(0.85f, false, 15);
    Tone pluck{0, 0.5f, 0, 0, Wave::Triangle, 0.3f, {0.003f, 0.35f, 0.25f, 0.12f}};
    Tone edge{0, 0.5f, 0, 0, Wave::Square, 0.08f, {0.003f, 0.2f, 0.2f, 0.12f}};
    const char* notes[] = {"C5", "E5", "G5", "C6"};
    for (int i = 0; i < 4; ++i) {
        float start = 0.075f * static_cast<float>(i);
        Tone p = at(pluck, start, notes[i]);
        p.hold = 0.55f - start;
        t.add(p);
        Tone e = at(edge, start, notes[i]);
        e.hold = p.hold;
        t.add(e);
    }
    Tone sparkle{0, 0.04f, 0, 0, Wave::Sine, 0.14f, {0.002f, 0.08f, 0, 0.08f}};
    t.add(at(sparkle, 0.33f, "G7"));
    t.add(at(sparkle, 0.41f, "E7"));
    t.add(at(sparkle, 0.49f, "C8"));
    return {synth::kSampleRate, t.finish(), false};
}

// A short fanfare: G5 C6 E6, then a held G6 with vibrato over a soft C major chord.
ClipSamples reward() {
    Track t(0.95f, false, 16);
    Tone step{0, 0.07f, 0, 0, Wave::Square, 0.22f, {0.003f, 0.05f, 0.6f, 0.02f}};
    t.add(at(step, 0.0f, "G5"));
    t.add(at(step, 0.08f, "C6"));
    t.add(at(step, 0.16f, "E6"));
    Tone top = at(step, 0.24f, "G6");
    top.hold = 0.45f;
    top.envelope = {0.004f, 0.3f, 0.5f, 0.2f};
    top.vibratoDepth = 0.012f;
    top.vibratoRate = 6;
    t.add(top);
    Tone pad{0, 0.5f, 0, 0, Wave::Triangle, 0.16f, {0.02f, 0.4f, 0.5f, 0.2f}};
    for (const char* n : {"C5", "E5", "G5"}) t.add(at(pad, 0.24f, n));
    t.add(Noise{0.24f, 0.3f, 0.05f, 9000, 5000, {0.01f, 0.3f, 0, 0.1f}});
    return {synth::kSampleRate, t.finish(), false};
}

// ---- music -------------------------------------------------------------------------------

// Places a phrase written as "E5:1 G5:.5 r:.5" (note or rest, length in beats) from
// `startBeat`; each note sounds for `legato` of its length.
void phrase(Track& t, std::string_view text, float beat, float startBeat, Tone shape,
            float legato = 0.85f) {
    float position = startBeat;
    while (!text.empty()) {
        std::size_t space = text.find(' ');
        std::string_view token = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
        std::size_t colon = token.find(':');
        if (token.empty() || colon == std::string_view::npos) continue;
        std::string_view lengthText = token.substr(colon + 1);
        float beats = 0;
        std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), beats);
        std::string_view name = token.substr(0, colon);
        if (name != "r") {
            Tone tone = at(shape, position * beat, name);
            tone.hold = beats * beat * legato;
            t.add(tone);
        }
        position += beats;
    }
}

struct Chord {
    const char* root;   // bass note
    const char* notes;  // chord notes, space separated
};

std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        std::size_t space = text.find(' ');
        parts.push_back(text.substr(0, space));
        if (space == std::string_view::npos) break;
        text = text.substr(space + 1);
    }
    return parts;
}

// Kick, snare or clap and hi-hat on a beat grid.
void kick(Track& t, float time, float gain) {
    t.add(Tone{time, 0.07f, 150, 48, Wave::Sine, gain, {0.001f, 0.08f, 0.3f, 0.04f}});
}
void snare(Track& t, float time, float gain) {
    t.add(Noise{time, 0.05f, gain, 6000, 400, {0.001f, 0.06f, 0.1f, 0.05f}});
    t.add(Tone{time, 0.03f, 210, 160, Wave::Triangle, gain * 0.6f, {0.001f, 0.03f, 0, 0.03f}});
}
void hat(Track& t, float time, float gain) {
    t.add(Noise{time, 0.012f, gain, 10000, 6000, {0.0005f, 0.01f, 0, 0.02f}});
}

// Lays the accompaniment bar by bar. Bars of the same chord sound the same, so each
// chord's bar is rendered once (with the tails that ring past its end) and mixed in
// wherever the chord comes.
template <class RenderBar>
void everyBar(Track& t, const Chord* chords, int bars, float beat, RenderBar render) {
    constexpr float kTail = 0.5f;  // seconds a bar's last notes may ring on
    std::vector<std::pair<std::string_view, Track>> made;
    for (int i = 0; i < bars; ++i) {
        std::string_view key = chords[i].notes;
        auto it = std::find_if(made.begin(), made.end(), [&](auto& m) { return m.first == key; });
        if (it == made.end()) {
            made.emplace_back(key,
                              Track(4 * beat + kTail, false, 31 + static_cast<std::uint32_t>(i)));
            it = std::prev(made.end());
            render(it->second, chords[i]);
        }
        t.add(it->second, 1.0f, static_cast<float>(i * 4) * beat);
    }
}

// The main theme: a bouncy C major loop at 140 beats a minute, eight bars.
ClipSamples musicMain() {
    constexpr float bpm = 140;
    constexpr float beat = 60 / bpm;
    constexpr int bars = 8;
    Track t(bars * 4 * beat, true, 21);

    const Chord chords[bars] = {{"C3", "E4 G4 C5"}, {"G2", "D4 G4 B4"}, {"A2", "E4 A4 C5"},
                                {"F2", "F4 A4 C5"}, {"C3", "E4 G4 C5"}, {"G2", "D4 G4 B4"},
                                {"F2", "F4 A4 C5"}, {"G2", "D4 G4 B4"}};
    Tone bass{0, 0, 0, 0, Wave::Triangle, 0.5f, {0.004f, 0.12f, 0.5f, 0.04f}};
    Tone stab{0, 0, 0, 0, Wave::Square, 0.07f, {0.003f, 0.08f, 0.3f, 0.04f}};
    everyBar(t, chords, bars, beat, [&](Track& bar, const Chord& chord) {
        // Root on the beat, the octave above on the "and": a walking bounce.
        std::string root = chord.root;
        std::string octave = root.substr(0, root.size() - 1) + static_cast<char>(root.back() + 1);
        for (int e = 0; e < 8; ++e) {
            Tone b = at(bass, e * 0.5f * beat, e % 2 == 0 ? root : octave);
            b.hold = 0.4f * beat;
            bar.add(b);
        }
        // Off-beat chord stabs.
        for (int k = 0; k < 4; ++k)
            for (std::string_view n : split(chord.notes)) {
                Tone st = at(stab, (k + 0.5f) * beat, n);
                st.hold = 0.25f * beat;
                bar.add(st);
            }
        for (int k = 0; k < 4; ++k) {
            if (k % 2 == 0)
                kick(bar, k * beat, 0.5f);
            else
                snare(bar, k * beat, 0.25f);
        }
        for (int e = 0; e < 8; ++e) hat(bar, e * 0.5f * beat, e % 2 ? 0.1f : 0.06f);
    });

    // The tune, and a soft echo of it three eighths later.
    Track tune(bars * 4 * beat, true);
    Tone lead{0, 0, 0, 0, Wave::Square, 0.16f, {0.006f, 0.15f, 0.6f, 0.05f}, 0.006f, 5.5f};
    phrase(tune,
           "E5:1 G5:.5 E5:.5 C5:1 D5:.5 E5:.5 "
           "D5:1 B4:.5 D5:.5 G5:1.5 r:.5 "
           "C5:1 E5:.5 A5:.5 G5:1 E5:1 "
           "F5:.5 E5:.5 D5:.5 C5:.5 A4:1 r:1 "
           "E5:.5 E5:.5 G5:1 C6:1 B5:.5 A5:.5 "
           "G5:1 D5:.5 E5:.5 D5:1 B4:1 "
           "A4:.5 C5:.5 F5:1 E5:.5 D5:.5 C5:1 "
           "D5:1.5 E5:.5 D5:1 r:1",
           beat, 0, lead);
    t.add(tune, 1.0f);
    t.add(tune, 0.3f, 0.75f * beat);
    return {synth::kSampleRate, t.finish(0.8f), true};
}

// Theme 10's tune: a playful, slightly spooky A minor loop at 126 beats a minute.
ClipSamples musicTheme10() {
    constexpr float bpm = 126;
    constexpr float beat = 60 / bpm;
    constexpr int bars = 8;
    Track t(bars * 4 * beat, true, 22);

    const Chord chords[bars] = {{"A2", "A3 C4 E4"},  {"D3", "D4 F4 A4"}, {"E2", "E4 G#4 B4"},
                                {"A2", "A3 C4 E4"},  {"F2", "F4 A4 C5"}, {"D3", "D4 F4 A4"},
                                {"E2", "E4 G#4 B4"}, {"E2", "E4 G#4 B4"}};
    Tone bass{0, 0, 0, 0, Wave::Square, 0.3f, {0.003f, 0.1f, 0.3f, 0.03f}};
    Tone bell{0, 0, 0, 0, Wave::Sine, 0.14f, {0.002f, 0.3f, 0.1f, 0.1f}};
    everyBar(t, chords, bars, beat, [&](Track& bar, const Chord& chord) {
        // A music-box arpeggio over the chord, in eighths.
        std::vector<std::string_view> notes = split(chord.notes);
        for (int e = 0; e < 8; ++e) {
            Tone b = at(bell, e * 0.5f * beat, notes[static_cast<std::size_t>(e % 3)]);
            b.frequency *= 2;
            b.hold = 0.2f * beat;
            bar.add(b);
        }
        for (int k = 0; k < 4; ++k) {
            if (k % 2 == 0)
                kick(bar, k * beat, 0.45f);
            else
                snare(bar, k * beat, 0.18f);
        }
        kick(bar, 3.5f * beat, 0.3f);
        for (int e = 0; e < 8; ++e) hat(bar, e * 0.5f * beat, 0.05f);
    });
    // A tiptoeing bass: root, a late root, the fifth, the root again.
    phrase(t,
           "A2:1.5 A2:.5 E3:1 A2:1 D3:1.5 D3:.5 A2:1 D3:1 E2:1.5 E2:.5 B2:1 E2:1 "
           "A2:1.5 A2:.5 E3:1 A2:1 F2:1.5 F2:.5 C3:1 F2:1 D3:1.5 D3:.5 A2:1 D3:1 "
           "E2:1.5 E2:.5 B2:1 E2:1 E2:1.5 E2:.5 B2:1 G#2:1",
           beat, 0, bass, 0.35f);
    Tone lead{0, 0, 0, 0, Wave::Triangle, 0.32f, {0.01f, 0.2f, 0.6f, 0.08f}, 0.015f, 4.5f};
    phrase(t,
           "A4:.5 C5:.5 E5:1 D#5:.5 E5:.5 C5:1 "
           "D5:.5 F5:.5 A5:1 G#5:.5 A5:.5 F5:1 "
           "E5:.5 G#5:.5 B5:1 A5:.5 G#5:.5 E5:1 "
           "A5:1.5 E5:.5 C5:1 r:1 "
           "C5:.5 F5:.5 A5:1 G5:.5 F5:.5 E5:1 "
           "D5:.5 F5:.5 E5:.5 D5:.5 C5:1 A4:1 "
           "B4:.5 D5:.5 G#5:1 B5:1 G#5:1 "
           "E5:2 r:2",
           beat, 0, lead, 0.8f);
    return {synth::kSampleRate, t.finish(0.8f), true};
}

const std::vector<std::pair<std::string_view, ClipSamples (*)()>>& recipes() {
    static const std::vector<std::pair<std::string_view, ClipSamples (*)()>> list = {
        {"button_tap", buttonTap}, {"coin", coin},
        {"egg_hit", eggHit},       {"egg_car_hit", eggCarHit},
        {"car_unlock", carUnlock}, {"reward", reward},
        {"music_main", musicMain}, {"music_theme10", musicTheme10},
    };
    return list;
}

}  // namespace

const std::vector<std::string_view>& soundRecipeNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        for (const auto& r : recipes()) n.push_back(r.first);
        return n;
    }();
    return names;
}

std::optional<ClipSamples> synthesizeSound(std::string_view recipe) {
    for (const auto& r : recipes())
        if (r.first == recipe) return r.second();
    return std::nullopt;
}

}  // namespace rl
