#include "engine/window/FrameClock.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace rl {

namespace {
// Sleeps end this long before the deadline and the rest is spent yielding, because a
// sleep can overshoot by a scheduler tick.
constexpr double kSpinMargin = 0.0015;  // seconds
}  // namespace

double counterSeconds() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

FrameClock::FrameClock() : last_(counterSeconds()) {}

float FrameClock::clampDelta(double seconds) {
    return static_cast<float>(std::clamp(seconds, 0.0, kMaxDelta));
}

float FrameClock::tick() {
    const double now = counterSeconds();
    const double elapsed = now - last_;
    last_ = now;
    return clampDelta(elapsed);
}

FramePacer::FramePacer(double framesPerSecond)
    : period_(1.0 / (framesPerSecond > 0 ? framesPerSecond : 60.0)) {}

double FramePacer::wait() {
    double now = counterSeconds();
#ifdef __EMSCRIPTEN__
    // In the page the browser paces the frames, one a display refresh: waiting here would
    // only hold up the page.
    start_ = now;
    return now;
#endif
    if (start_ >= 0) {
        const double deadline = start_ + period_;
        if (deadline - now > kSpinMargin)
            std::this_thread::sleep_for(
                std::chrono::duration<double>(deadline - now - kSpinMargin));
        while ((now = counterSeconds()) < deadline) std::this_thread::yield();
    }
    start_ = now;
    return now;
}

}  // namespace rl
