#pragma once
// The clocks of the game. Game time is scaled by timeScale (0 pauses, 0.3 is slow
// motion); unscaled time follows the frames as they are given.
#include <cstdint>

namespace rl {

class Time {
  public:
    double time() const { return time_; }                  // game seconds since app start
    double unscaledTime() const { return unscaledTime_; }  // seconds since app start
    float deltaTime() const { return deltaTime_; }         // game seconds of this frame
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }  // seconds per physics step
    std::int64_t frameCount() const { return frameCount_; }
    // Inside FixedUpdate and physics callbacks deltaTime() reads fixedDeltaTime().
    bool inFixedStep() const { return inFixedStep_; }

    // Non-finite or negative values are refused with one error-log line.
    void setTimeScale(float scale);
    void setFixedDeltaTime(float seconds);

    // Longest stretch of game time one frame may simulate, so a slow frame cannot spiral.
    static constexpr float kMaxFrameDelta = 0.1f;

  private:
    friend class Engine;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedAccumulator_ = 0;
    float deltaTime_ = 0;
    float frameDelta_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace rl
