/*
 * Switches a particle system between an idle and a driven set of values on each frame, chosen by
 * StartAcc, which is only read here. The NORMAL lifetime pair is working state that Update
 * overwrites from the Start or Change pair, so a value put there from outside lasts for one update
 * at most.
 */
#include "game/vehicle/SmockParty.h"

#include "engine/core/Registry.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// The lifetimes use the working pair before this frame refreshes it, so a change of
// StartAcc reaches them one frame after it reaches rate, speed and looping.
void SmockParty::Update() {
    rl::ParticleSystem* smoke = m_ParticleSystem.get();
    if (!smoke) return;
    smoke->setEmitting(true);
    // With the defaults, the first driven frame still passes 1.0 and 0.1 here while the rate
    // already goes to 100; the second passes 0.6 and 0.7.
    smoke->setStartLifetime(minLifetimeNORMAL, maxLifetimeNORMAL);
    if (StartAcc) {
        minLifetimeNORMAL = minLifetimeChange;
        maxLifetimeNORMAL = maxLifetimeChange;
        smoke->setRateOverTime(rateOverTimeChange);
        smoke->setSimulationSpeed(simulationSpeedChange);
        smoke->setLooping(false);
        // Called on every driven frame, not just the first, while looping is off.
        smoke->play();
    } else {
        minLifetimeNORMAL = minLifetimeStart;
        maxLifetimeNORMAL = maxLifetimeStart;
        smoke->setRateOverTime(rateOverTimeNormal);
        smoke->setSimulationSpeed(simulationSpeedNormal);
        smoke->setLooping(true);
    }
}

void SmockParty::bind(rl::TypeRegistry& r) {
    using S = SmockParty;
    r.add<S, rl::Behaviour>("SmockParty")
        .field("m_ParticleSystem", &S::m_ParticleSystem)
        .field("minLifetimeStart", &S::minLifetimeStart)
        .field("maxLifetimeStart", &S::maxLifetimeStart)
        .field("minLifetimeNORMAL", &S::minLifetimeNORMAL)
        .field("maxLifetimeNORMAL", &S::maxLifetimeNORMAL)
        .field("minLifetimeChange", &S::minLifetimeChange)
        .field("maxLifetimeChange", &S::maxLifetimeChange)
        .field("simulationSpeedNormal", &S::simulationSpeedNormal)
        .field("simulationSpeedChange", &S::simulationSpeedChange)
        .field("rateOverTimeNormal", &S::rateOverTimeNormal)
        .field("rateOverTimeChange", &S::rateOverTimeChange)
        .field("StartAcc", &S::StartAcc);
}

}  // namespace game
