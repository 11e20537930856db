#pragma once
// Easing curves: how far along its way a tween is at a given share of its duration.
namespace rl {

enum class Ease {
    Linear,
    QuadIn,    // t²
    QuadOut,   // 1 − (1 − t)², the default of every tween
    CubicIn,   // t³
    CubicOut,  // 1 − (1 − t)³
    // A triangle wave: `amplitude` half-flashes over the duration, each rising linearly
    // from 0 to 1 or falling back from 1 to 0. With amplitude 1.70158 the way is covered
    // in the first 1 / 1.70158 of the time and then run backwards. `period` damps the
    // flashes: their height shrinks linearly to 1 − period at the end (0: no damping,
    // 1: they die out). With an even amplitude the tween ends where it started, which
    // makes a fade with this curve blink.
    Flash,
};

// Usual overshoot constant, the flash curve's default amplitude.
constexpr float kFlashAmplitude = 1.70158f;

// The share of the way covered at share `t` of the duration (t is clamped to 0..1).
// `amplitude` (> 0) and `period` (clamped to 0..1) shape Ease::Flash only.
float evaluateEase(Ease ease, float t, float amplitude = kFlashAmplitude, float period = 0);

}  // namespace rl
