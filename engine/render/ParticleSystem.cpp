/*
 * Emits particles over a repeating or single cycle, moves them under gravity and removes them when
 * their lifetime is over. simulate() drives it all: it ages and moves the live particles, then
 * splits the elapsed time at cycle ends and hands each piece to runCycle(), which works out how
 * many are due and calls emit(). The setters keep the settings finite and in range, which the
 * loops in simulate() rely on. Drawing adds one item that points back to the component, not one
 * per particle.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Checks.h"

namespace rl {

namespace {
constexpr float kGravity = 9.81f;
// A lower bound above zero guarantees that a full cycle uses up time in simulate().
constexpr float kShortestCycle = 0.05f;  // seconds
// A frame whose simulated time spans more cycles than this skips the rest.
constexpr int kMaxCyclesPerStep = 64;
}  // namespace

// warned_ is shared by the setters, so after one non-finite value is logged, later ones are
// dropped silently, whichever setting they were for. Negative values are logged each time.
bool ParticleSystem::accept(float v, const char* what) {
    return detail::acceptFinite(isFinite(v), what, warned_);
}

void ParticleSystem::setRateOverTime(float perSecond) {
    if (!accept(perSecond, "ParticleSystem rate")) return;
    if (perSecond < 0) return log::error("ParticleSystem rate: must not be negative");
    rate_ = perSecond;
}

void ParticleSystem::setStartLifetime(float min, float max) {
    if (!accept(min, "ParticleSystem lifetime") || !accept(max, "ParticleSystem lifetime")) return;
    if (min < 0 || max < 0) return log::error("ParticleSystem lifetime: must not be negative");
    lifetime_ = {min, max};
}

// x is the time within a cycle and y the count, whose fraction is cut off when it fires. The whole
// list is checked before it is stored, so one bad entry leaves the old bursts in place.
void ParticleSystem::setBursts(std::vector<Vec2> bursts) {
    for (Vec2 b : bursts) {
        if (!detail::acceptFinite(isFinite(b), "ParticleSystem bursts", warned_)) return;
        if (b.x < 0 || b.y < 0)
            return log::error("ParticleSystem bursts: times and counts must not be negative");
    }
    bursts_ = std::move(bursts);
}

void ParticleSystem::setSimulationSpeed(float speed) {
    if (!accept(speed, "ParticleSystem speed")) return;
    if (speed < 0) return log::error("ParticleSystem speed: must not be negative");
    simulationSpeed_ = speed;
}

void ParticleSystem::setDuration(float seconds) {
    if (!accept(seconds, "ParticleSystem duration")) return;
    if (seconds < kShortestCycle)
        return log::error("ParticleSystem duration: must be at least 0.05 seconds");
    duration_ = seconds;
    // Keeps time_ from passing the end, which would make the next step in simulate() negative.
    // Shortening from 5 to 2 s at time 3 puts time_ at 2, and the next step then ends or restarts
    // the cycle.
    time_ = std::min(time_, duration_);
}

void ParticleSystem::setStartSpeed(float speed) {
    if (accept(speed, "ParticleSystem startSpeed")) startSpeed_ = speed;
}
void ParticleSystem::setAngle(float degrees) {
    if (accept(degrees, "ParticleSystem angle")) angle_ = degrees;
}
void ParticleSystem::setSpread(float degrees) {
    // The full width of the fan, half to each side of the angle, so the sign carries no meaning.
    if (accept(degrees, "ParticleSystem spread")) spread_ = std::fabs(degrees);
}
void ParticleSystem::setStartSize(float size) {
    if (!accept(size, "ParticleSystem startSize")) return;
    if (size < 0) return log::error("ParticleSystem startSize: must not be negative");
    startSize_ = size;
}
void ParticleSystem::setStartColor(Color color) {
    if (detail::acceptFinite(detail::finiteColor(color), "ParticleSystem startColor", warned_))
        startColor_ = color;
}
void ParticleSystem::setGravity(float scale) {
    if (accept(scale, "ParticleSystem gravity")) gravity_ = scale;
}
// Lowering the limit drops particles from the back of the list at once. Reserving the full count
// up front saves emit() from reallocating during play.
void ParticleSystem::setMaxParticles(int count) {
    if (count < 0) return log::error("ParticleSystem maxParticles: must not be negative");
    maxParticles_ = count;
    if (particleCount() > count) particles_.resize(static_cast<std::size_t>(count));
    particles_.reserve(static_cast<std::size_t>(count));
}

// Does nothing while playing; after stop() it starts the cycle from the beginning instead of
// resuming. Particles still alive are kept.
void ParticleSystem::play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    rateDebt_ = 0;
}

// Ends emission alone: simulate() goes on moving the live particles until they expire.
void ParticleSystem::stop() {
    playing_ = false;
}

void ParticleSystem::clear() {
    particles_.clear();
}

void ParticleSystem::onActiveChanged(bool active) {
    if (active) {
        // Seeded once from the engine's generator, so switching the component off and on continues
        // its own sequence.
        if (!seeded_) {
            random_.setSeed(engine().random().next());
            seeded_ = true;
        }
        particles_.reserve(static_cast<std::size_t>(maxParticles_));
        if (playOnAwake_) {
            // play() returns early when already playing, so the flag is cleared first to force a
            // restart from time 0.
            playing_ = false;
            play();
        }
    } else {
        playing_ = false;
        clear();
    }
    Drawable::onActiveChanged(active);
}

void ParticleSystem::simulate(float dt) {
    float t = dt * simulationSpeed_;
    // Written this way round so that NaN is turned away along with zero and negative time.
    if (!(t > 0)) return;
    // Live particles first, so those born in this step start at the emitter.
    const float fall = gravity_ * kGravity * t;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += t;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is still updated
            // in this step. The order of the list is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so the new speed counts for the whole step: from rest,
        // with gravity 1 and t = 0.1, speed becomes -0.981 and the particle drops 0.0981.
        p.velocity.y -= fall;
        p.position = p.position + p.velocity * t;
        ++i;
    }
    // A step that crosses a cycle's end is cut there. With duration 1, time_ 0.9 and 0.3 s to go,
    // a looping system runs 0.9 to 1.0, wraps, then runs 0 to 0.2; one that does not loop stops
    // after the first piece.
    float left = t;
    for (int cycles = 0; playing_ && left > 0 && cycles < kMaxCyclesPerStep; ++cycles) {
        float step = std::min(left, duration_ - time_);
        runCycle(time_, time_ + step);
        time_ += step;
        left -= step;
        if (time_ >= duration_) {
            if (looping_) {
                time_ = 0;
            } else {
                time_ = duration_;
                playing_ = false;
            }
        }
    }
}

void ParticleSystem::runCycle(float from, float to) {
    // The clock in simulate() keeps running while emission is off, so bursts passed in that time
    // are lost and no rate debt builds up.
    if (!emitting_) return;
    // The range includes `from` but not `to`, so a burst on the border of two steps fires once, in
    // the later one.
    for (Vec2 b : bursts_)
        if (b.x >= from && b.x < to) emit(static_cast<int>(b.y));
    // Fractions carry over between steps: at rate 10, a step of 0.25 s owes 2.5, emits 2 and keeps
    // 0.5.
    rateDebt_ += rate_ * (to - from);
    // A hair of tolerance so that 60 frames of 1/60 s owe one whole particle.
    int owed = static_cast<int>(rateDebt_ + 1e-4f);
    // The tolerance can round a debt such as 0.99995 up to 1, which would leave a small negative
    // rest without the max.
    rateDebt_ = std::max(0.0f, rateDebt_ - static_cast<float>(owed));
    emit(owed);
}

// Particles over the limit are dropped, not postponed, since runCycle() has already taken them off
// the debt.
void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    if (!seeded_) {
        random_.setSeed(engine().random().next());
        seeded_ = true;
    }
    const Vec2 origin = transform().position().xy();
    const float base = angle_ + transform().rotation();
    for (int i = 0; i < count && particleCount() < maxParticles_; ++i) {
        // Angle 0 points along +x and 90 along +y, turned by the emitter's rotation. Angle 90 with
        // spread 30 gives directions from 75 to 105 degrees.
        float direction = (base + random_.range(-spread_ / 2, spread_ / 2)) * kDegToRad;
        float lifetime = random_.range(lifetime_.x, lifetime_.y);
        // A draw without lifetime still uses up one of `count`.
        if (lifetime <= 0) continue;
        Vec2 velocity{std::cos(direction) * startSpeed_, std::sin(direction) * startSpeed_};
        particles_.push_back({origin, velocity, 0, lifetime});
    }
}

void ParticleSystem::appendDrawItem(std::vector<DrawItem>& list) const {
    if (particles_.empty()) return;
    DrawItem item = baseItem();
    // The item holds a bare pointer, so the component must outlive the list's use.
    item.particles = this;
    list.push_back(item);
}

// Writes go through the setters and get the same checks as calls from code. "count" has no setter
// and is read-only.
void ParticleSystem::bind(TypeRegistry& r) {
    r.add<ParticleSystem, Drawable>("ParticleSystem")
        .property<bool>(
            "emitting", [](ParticleSystem& p) { return p.emitting(); },
            [](ParticleSystem& p, const bool& v) { p.setEmitting(v); })
        .property<float>(
            "rate", [](ParticleSystem& p) { return p.rateOverTime(); },
            [](ParticleSystem& p, const float& v) { p.setRateOverTime(v); })
        .property<Vec2>(
            "lifetime", [](ParticleSystem& p) { return p.startLifetime(); },
            [](ParticleSystem& p, const Vec2& v) { p.setStartLifetime(v.x, v.y); })
        .property<std::vector<Vec2>>(
            "bursts", [](ParticleSystem& p) { return p.bursts(); },
            [](ParticleSystem& p, const std::vector<Vec2>& v) { p.setBursts(v); })
        .property<float>(
            "speed", [](ParticleSystem& p) { return p.simulationSpeed(); },
            [](ParticleSystem& p, const float& v) { p.setSimulationSpeed(v); })
        .property<bool>(
            "looping", [](ParticleSystem& p) { return p.looping(); },
            [](ParticleSystem& p, const bool& v) { p.setLooping(v); })
        .property<float>(
            "duration", [](ParticleSystem& p) { return p.duration(); },
            [](ParticleSystem& p, const float& v) { p.setDuration(v); })
        .property<bool>(
            "playOnAwake", [](ParticleSystem& p) { return p.playOnAwake(); },
            [](ParticleSystem& p, const bool& v) { p.setPlayOnAwake(v); })
        .property<float>(
            "startSpeed", [](ParticleSystem& p) { return p.startSpeed(); },
            [](ParticleSystem& p, const float& v) { p.setStartSpeed(v); })
        .property<float>(
            "angle", [](ParticleSystem& p) { return p.angle(); },
            [](ParticleSystem& p, const float& v) { p.setAngle(v); })
        .property<float>(
            "spread", [](ParticleSystem& p) { return p.spread(); },
            [](ParticleSystem& p, const float& v) { p.setSpread(v); })
        .property<float>(
            "startSize", [](ParticleSystem& p) { return p.startSize(); },
            [](ParticleSystem& p, const float& v) { p.setStartSize(v); })
        .property<Color>(
            "startColor", [](ParticleSystem& p) { return p.startColor(); },
            [](ParticleSystem& p, const Color& v) { p.setStartColor(v); })
        .property<float>(
            "gravity", [](ParticleSystem& p) { return p.gravity(); },
            [](ParticleSystem& p, const float& v) { p.setGravity(v); })
        .property<int>(
            "maxParticles", [](ParticleSystem& p) { return p.maxParticles(); },
            [](ParticleSystem& p, const int& v) { p.setMaxParticles(v); })
        .property<bool>(
            "playing", [](ParticleSystem& p) { return p.isPlaying(); },
            [](ParticleSystem& p, const bool& v) { v ? p.play() : p.stop(); })
        .property<int>("count", [](ParticleSystem& p) { return p.particleCount(); })
        .operation("play", &ParticleSystem::play)
        .operation("stop", &ParticleSystem::stop)
        .operation("clear", &ParticleSystem::clear);
}

}  // namespace rl
