#pragma once
// A particle emitter simulated in game time, the same headless and windowed: particles
// leave the object's world position with a start speed inside a spread of directions,
// live a random lifetime and fall under an optional gravity. Random numbers come from
// the system's own generator, seeded from the engine's when it first comes live, so a
// run with the same seed makes the same particles.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Drawable.h"

namespace rl {

struct Particle {
    Vec2 position;  // world units
    Vec2 velocity;  // world units per second
    float age = 0;  // seconds of simulated time
    float lifetime = 1;
};

class ParticleSystem final : public Drawable {
  public:
    static void bind(TypeRegistry& r);  // its fields and operations by name

    // ---- emission ------------------------------------------------------------------
    bool emitting() const { return emitting_; }  // emission on/off; bursts too
    void setEmitting(bool on) { emitting_ = on; }
    float rateOverTime() const { return rate_; }  // particles per second
    void setRateOverTime(float perSecond);
    // Start lifetime: a random value between the two bounds (either order), seconds.
    Vec2 startLifetime() const { return lifetime_; }
    void setStartLifetime(float min, float max);
    // (time in the cycle in seconds, particle count) pairs, fired once per cycle.
    const std::vector<Vec2>& bursts() const { return bursts_; }
    void setBursts(std::vector<Vec2> bursts);

    // ---- the cycle -----------------------------------------------------------------
    float simulationSpeed() const { return simulationSpeed_; }  // 1 = game time
    void setSimulationSpeed(float speed);
    bool looping() const { return looping_; }
    void setLooping(bool on) { looping_ = on; }
    float duration() const { return duration_; }  // seconds of one cycle
    void setDuration(float seconds);
    bool playOnAwake() const { return playOnAwake_; }  // play whenever it comes live
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }

    // ---- particles -------------------------------------------------------------------
    float startSpeed() const { return startSpeed_; }  // world units per second
    void setStartSpeed(float speed);
    float angle() const { return angle_; }  // degrees from the object's x axis
    void setAngle(float degrees);
    float spread() const { return spread_; }  // degrees, the whole cone
    void setSpread(float degrees);
    float startSize() const { return startSize_; }  // world units
    void setStartSize(float size);
    Color startColor() const { return startColor_; }
    void setStartColor(Color color);
    float gravity() const { return gravity_; }  // multiples of 9.81 units/s² downwards
    void setGravity(float scale);
    int maxParticles() const { return maxParticles_; }
    void setMaxParticles(int count);

    // Starts a cycle (no effect while one runs). Particles alive stay.
    void play();
    // Ends the cycle: no more emission; live particles run out.
    void stop();
    // Removes every live particle.
    void clear();
    // In a cycle: a looping system until stopped, a single one until its duration ends.
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float cycleTime() const { return time_; }

    // Advances by `dt` seconds of game time (times the simulation speed). Called by
    // the render system every frame.
    void simulate(float dt);

    void appendDrawItem(std::vector<DrawItem>& list) const override;

  protected:
    void onActiveChanged(bool active) override;

  private:
    void emit(int count);
    void runCycle(float from, float to);
    bool accept(float v, const char* what);

    bool emitting_ = true;
    float rate_ = 10;
    Vec2 lifetime_{1, 1};
    std::vector<Vec2> bursts_;
    float simulationSpeed_ = 1;
    bool looping_ = true;
    float duration_ = 5;
    bool playOnAwake_ = true;
    float startSpeed_ = 1;
    float angle_ = 90;
    float spread_ = 30;
    float startSize_ = 0.1f;
    Color startColor_;
    float gravity_ = 0;
    int maxParticles_ = 1000;

    bool playing_ = false;
    float time_ = 0;
    float rateDebt_ = 0;  // fractional particles owed by the rate
    bool seeded_ = false;
    Random random_;
    std::vector<Particle> particles_;
    bool warned_ = false;
};

}  // namespace rl
