#pragma once
// Small colour helpers shared by the render code.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace rl::colors {

inline Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
inline Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// The grey of the same brightness, alpha kept.
inline Color grey(Color c) {
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {l, l, l, c.a};
}
// 0..1 to 0..255, rounded half up.
inline std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace rl::colors
