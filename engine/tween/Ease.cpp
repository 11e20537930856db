/*
 * Turns a share of elapsed time into a share of the way covered, clamping the time first so that
 * each curve works on 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace rl {

namespace {

// With amplitude 2 and period 0, t = 0.25 gives u = 0.5 and a rising 0.5; t = 0.75 gives u = 1.5,
// an odd step, and a falling 0.5.
float flash(float t, float amplitude, float period) {
    const float u = t * amplitude;
    const float step = std::floor(u);
    const float within = u - step;
    // Even half-flashes rise, odd ones fall back.
    const bool rising = static_cast<long long>(step) % 2 == 0;
    const float wave = rising ? within : 1 - within;
    return wave * (1 - std::clamp(period, 0.0f, 1.0f) * t);
}

}  // namespace

float evaluateEase(Ease ease, float t, float amplitude, float period) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float rest = 1 - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::QuadIn:
            return t * t;
        case Ease::QuadOut:
            return 1 - rest * rest;
        case Ease::CubicIn:
            return t * t * t;
        case Ease::CubicOut:
            return 1 - rest * rest * rest;
        case Ease::Flash:
            return amplitude > 0 ? flash(t, amplitude, period) : t;
    }
    return t;
}

}  // namespace rl
