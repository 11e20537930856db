/*
 * Setters for the time scale and the physics step; a refused value leaves the old one in force,
 * and only the scale may be zero.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Log.h"

namespace rl {

void Time::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) return log::error("Time: refused time scale");
    timeScale_ = scale;
}

void Time::setFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return log::error("Time: refused physics step");
    fixedDeltaTime_ = seconds;
}

}  // namespace rl
