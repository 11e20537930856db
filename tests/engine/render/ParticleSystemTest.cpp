/*
 * Runs particle systems in an engine stepped at 60 frames a second and checks what they emit, how
 * long particles live, where they fly and how settings are taken. Most tests get an emitter whose
 * particles outlive the test, so the number alive equals the number emitted and can be worked out
 * as rate times time. Tests that need particles to die or to start differently change the settings
 * before running frames. One helper builds an engine of its own, so that two runs from the same
 * seed can be compared from the same start.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "tests/engine/render/RenderFixture.h"

namespace rl::test {
namespace {

class ParticleSystemTest : public RenderFixture {
  protected:
    // A system that keeps its particles long enough to count every one it made.
    ParticleSystem* emitter(float rate, bool playOnAwake = true) {
        // The scope stays open until the function returns, so rate, lifetime and playOnAwake are
        // all set while the object is still being built.
        Engine::BuildScope scope(engine);
        // The test of flight paths measures distances from this place, (3, 1), so the two have to
        // change together.
        auto* p = object("Smoke", {3, 1, 0})->addComponent<ParticleSystem>();
        p->setRateOverTime(rate);
        // 100 seconds is far beyond the few seconds a test runs, so no particle dies unless a test
        // shortens this.
        p->setStartLifetime(100, 100);
        p->setPlayOnAwake(playOnAwake);
        return p;
    }
};

struct RateCase {
    float rate;
    float speed;
    float seconds;
    int count;
};

// The count is rate x speed x seconds with the fraction dropped: 1 x 1 x 2.5 makes 2 particles,
// 100 x 2 x 0.5 makes 100. A rate or a speed of zero emits nothing.
const RateCase kRates[] = {
    {10, 1, 1, 10}, {1, 1, 2.5f, 2}, {100, 2, 0.5f, 100}, {10, 0, 1, 0}, {0, 1, 1, 0},
};

TEST_F(ParticleSystemTest, EmitsRateTimesSimulatedTime) {
    for (const RateCase& c : kRates) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + " speed " + std::to_string(c.speed));
        ParticleSystem* p = emitter(c.rate);
        p->setSimulationSpeed(c.speed);
        run(c.seconds);
        EXPECT_EQ(p->particleCount(), c.count);
        // The rows share one engine, so the old emitter goes before the next is made; the frame of
        // zero length passes without adding simulated time.
        engine.destroy(&p->gameObject());
        engine.frame(0);
    }
}

TEST_F(ParticleSystemTest, ParticlesLiveARandomLifetimeWithinTheBoundsGivenInEitherOrder) {
    ParticleSystem* p = emitter(100);
    p->setStartLifetime(1.0f, 0.1f);  // the idle smoke's pair, larger bound first
    run(0.5f);
    // 50 are emitted in half a second, and those with a lifetime below the time since their birth
    // are already gone, hence a loose lower bound.
    ASSERT_GT(p->particleCount(), 20);
    // Both start outside the 0.1 to 1 range on the far side, so the first particle replaces them.
    float lo = 10, hi = 0;
    for (const Particle& particle : p->particles()) {
        lo = std::min(lo, particle.lifetime);
        hi = std::max(hi, particle.lifetime);
    }
    EXPECT_GE(lo, 0.1f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 0.3f) << "lifetimes spread over the range";
    EXPECT_GT(hi, 0.8f);
    // In the steady state about rate x mean lifetime are alive, never more than rate x max.
    run(3);
    // The mean lifetime is 0.55 s, so about 55 are alive at 100 a second; 35 leaves room for
    // chance. The upper bound allows one more than 100 x 1 for a particle on the border of a
    // frame.
    EXPECT_GT(p->particleCount(), 35);
    EXPECT_LE(p->particleCount(), 101);
}

// At 10 a second a cycle of one second makes 10 particles. The long lifetime keeps them, so the
// half second after play() adds 5 to the 10 and gives 15.
TEST_F(ParticleSystemTest, ASingleCycleEndsAfterItsDurationAndPlayStartsAnother) {
    ParticleSystem* p = emitter(10);
    p->setLooping(false);
    p->setDuration(1);
    run(0.5f);
    EXPECT_TRUE(p->isPlaying());
    run(1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 10);
    run(1);
    EXPECT_EQ(p->particleCount(), 10) << "no emission after the cycle";
    p->play();
    run(0.5f);
    EXPECT_EQ(p->particleCount(), 15);
}

// The rate is zero, so bursts alone count. The checks at 0.25, 0.75 and 1.25 s lie between burst
// times, where small errors in the summed frame times cannot move a burst across a check: 20, then
// 20 + 5, then 20 more from the second cycle.
TEST_F(ParticleSystemTest, LoopingCyclesRepeatTheirBursts) {
    ParticleSystem* p = emitter(0);
    p->setDuration(1);
    p->setBursts({{0, 20}, {0.5f, 5}});
    run(0.25f);
    EXPECT_EQ(p->particleCount(), 20);
    run(0.5f);
    EXPECT_EQ(p->particleCount(), 25);
    run(0.5f);
    EXPECT_EQ(p->particleCount(), 45);
    EXPECT_TRUE(p->isPlaying());
}

TEST_F(ParticleSystemTest, PlayStopAndEmissionSwitch) {
    ParticleSystem* p = emitter(10, false);
    run(1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 0);
    p->play();
    run(0.5f);
    EXPECT_EQ(p->particleCount(), 5);
    float cycle = p->cycleTime();
    p->play();  // already playing: the cycle goes on
    EXPECT_FLOAT_EQ(p->cycleTime(), cycle);
    // Switched off, the system makes nothing although it has not been stopped.
    p->setEmitting(false);
    run(0.5f);
    EXPECT_EQ(p->particleCount(), 5);
    // Switched on again before stop(), so that the lack of new particles below is due to the stop
    // and not to this switch.
    p->setEmitting(true);
    p->stop();
    run(0.5f);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 5) << "stopping keeps the live particles";
}

// run() counts unscaled seconds: at scale 0 nothing is emitted, and at 0.5 one second gives half a
// second of game time, so 5 particles at 10 a second.
TEST_F(ParticleSystemTest, GameTimeDrivesTheSimulation) {
    ParticleSystem* p = emitter(10);
    engine.time().setTimeScale(0);
    run(1);
    EXPECT_EQ(p->particleCount(), 0);
    engine.time().setTimeScale(0.5f);
    run(1);
    EXPECT_EQ(p->particleCount(), 5);
}

TEST_F(ParticleSystemTest, ParticlesLeaveTheEmitterInsideTheSpread) {
    ParticleSystem* p = emitter(60);
    p->setStartSpeed(2);
    p->setAngle(0);
    p->setSpread(20);
    p->gameObject().transform().setLocalRotation(90);  // the object turns the cone upwards
    run(0.5f);
    ASSERT_GT(p->particleCount(), 0);
    for (const Particle& particle : p->particles()) {
        EXPECT_NEAR(particle.velocity.length(), 2, 1e-4f);
        float degrees = std::atan2(particle.velocity.y, particle.velocity.x) * kRadToDeg;
        // A spread of 20 degrees means up to 10 on either side of the middle; the extra 0.01 is
        // for rounding.
        EXPECT_NEAR(degrees, 90, 10.01f);
        Vec2 fromEmitter = particle.position - Vec2{3, 1};
        // Particles fly straight at constant speed, so the distance covered is speed times age.
        EXPECT_NEAR(fromEmitter.length(), 2 * particle.age, 1e-3f);
    }
}

// Particle positions after a second of a spread-out emitter, for a seed.
std::vector<Vec2> positionsFor(std::uint64_t seed) {
    // A new engine for each call gives both runs the same start; the fixture's engine is left out
    // of it.
    Engine engine;
    RenderSystem render(engine);
    // Seeded before the system exists, so nothing the system draws at random comes before the
    // seed.
    engine.random().setSeed(seed);
    auto* p = engine.createObject("Burst")->addComponent<ParticleSystem>();
    p->setRateOverTime(30);
    p->setSpread(180);
    p->setStartLifetime(0.2f, 2);
    for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60);
    std::vector<Vec2> result;
    for (const Particle& particle : p->particles()) result.push_back(particle.position);
    return result;
}

TEST_F(ParticleSystemTest, TheSameSeedMakesTheSameParticles) {
    std::vector<Vec2> first = positionsFor(7);
    // Two empty lists would be equal too, and the comparison below would then prove nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(positionsFor(7), first);
    EXPECT_NE(positionsFor(8), first);
}

// Sets the system through its registered fields, by name, and reads it back through both the
// fields and the class's own getters.
TEST_F(ParticleSystemTest, DriverPropertiesReadAndWriteTheSystem) {
    ParticleSystem* p = emitter(1);
    const TypeInfo* type = registry().find("ParticleSystem");
    EXPECT_TRUE(type->field("lifetime")->set(p, Value(Vec2{0.6f, 0.7f})));
    EXPECT_TRUE(type->field("rate")->set(p, Value(100.0f)));
    // Passed as an int, yet read back below as a float.
    EXPECT_TRUE(type->field("speed")->set(p, Value(2)));
    EXPECT_TRUE(type->field("looping")->set(p, Value(false)));
    EXPECT_EQ(p->startLifetime(), (Vec2{0.6f, 0.7f}));
    EXPECT_EQ(*type->field("rate")->get(p).as<float>(), 100);
    EXPECT_EQ(*type->field("speed")->get(p).as<float>(), 2);
    EXPECT_EQ(*type->field("looping")->get(p).as<bool>(), false);
    EXPECT_EQ(*type->field("playing")->get(p).as<bool>(), true);
    EXPECT_TRUE(type->field("playing")->set(p, Value(false)));
    EXPECT_FALSE(p->isPlaying());
}

// A refused value leaves the setting as it was: rate 5, lifetime 100 to 100, speed 1. The speed of
// -1 is finite and is refused as well.
TEST_F(ParticleSystemTest, NonFiniteSettingsAreRefusedAndLoggedOnce) {
    ParticleSystem* p = emitter(5);
    p->setRateOverTime(std::nanf(""));
    p->setStartLifetime(INFINITY, 1);
    p->setSimulationSpeed(-1);
    EXPECT_EQ(p->rateOverTime(), 5);
    EXPECT_EQ(p->startLifetime(), (Vec2{100, 100}));
    EXPECT_EQ(p->simulationSpeed(), 1);
    // The log is emptied before each test, so these counts belong to this component alone. The
    // rate was refused first and took the one line; the lifetime after it stays silent.
    EXPECT_EQ(log::errorCount("ParticleSystem rate: ignored a value that is not a finite number"),
              1u);
    EXPECT_EQ(
        log::errorCount("ParticleSystem lifetime: ignored a value that is not a finite number"), 0u)
        << "one line per component";
}

}  // namespace
}  // namespace rl::test
