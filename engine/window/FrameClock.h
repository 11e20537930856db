#pragma once
// Real time for the windowed frame loop, from SDL's high-resolution counter: the
// unscaled delta of each frame, and the pacing that keeps frames to 60 a second when
// the display does not (no vsync, or a virtual display such as Xvfb).
namespace rl {

// Seconds on the high-resolution counter (an arbitrary origin).
double counterSeconds();

class FrameClock {
  public:
    // The longest frame the game is told about, seconds: a longer stall (a dragged
    // window, a paused debugger) counts as this much, so the game does not leap ahead.
    static constexpr double kMaxDelta = 0.1;

    FrameClock();  // the first tick measures from here
    // Seconds since the previous tick, clamped to 0..kMaxDelta.
    float tick();
    // Converts a span on the counter to a frame delta the same way tick() does.
    static float clampDelta(double seconds);

  private:
    double last_;
};

class FramePacer {
  public:
    // Frames per second at most; non-positive rates are refused for 60.
    explicit FramePacer(double framesPerSecond = 60);

    // Waits until one period has passed since the previous wait() returned (the first
    // returns at once). A frame that took longer than its period does not wait, and the
    // next one does not hurry to catch up. Returns the counter time it returned at.
    double wait();
    double period() const { return period_; }

  private:
    double period_;
    double start_ = -1;  // counter time the current frame started, or none yet
};

}  // namespace rl
