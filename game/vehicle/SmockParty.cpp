#include "game/vehicle/SmockParty.h"

#include "engine/render/ParticleSystem.h"

namespace game {

// The lifetimes use the working pair before this frame refreshes it, so a change of
// StartAcc reaches them one frame after it reaches rate, speed and looping.
void SmockParty::Update() {
    rl::ParticleSystem* smoke = m_ParticleSystem.get();
    if (!smoke) return;
    smoke->setEmitting(true);
    smoke->setStartLifetime(minLifetimeNORMAL, maxLifetimeNORMAL);
    if (StartAcc) {
        minLifetimeNORMAL = minLifetimeChange;
        maxLifetimeNORMAL = maxLifetimeChange;
        smoke->setRateOverTime(rateOverTimeChange);
        smoke->setSimulationSpeed(simulationSpeedChange);
        smoke->setLooping(false);
        smoke->play();
    } else {
        minLifetimeNORMAL = minLifetimeStart;
        maxLifetimeNORMAL = maxLifetimeStart;
        smoke->setRateOverTime(rateOverTimeNormal);
        smoke->setSimulationSpeed(simulationSpeedNormal);
        smoke->setLooping(true);
    }
}

}  // namespace game
