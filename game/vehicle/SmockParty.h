#pragma once
// The car's exhaust: a thin idle puff, or a dense fast stream while the wheels are driven.
#include "engine/core/Behaviour.h"

namespace rl {
class TypeRegistry;
class ParticleSystem;
}  // namespace rl

namespace game {

class SmockParty : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name
    rl::Ref<rl::ParticleSystem> m_ParticleSystem;
    float minLifetimeStart = 1.0f, maxLifetimeStart = 0.1f;    // idle lifetime bounds, s
    float minLifetimeNORMAL = 1.0f, maxLifetimeNORMAL = 0.1f;  // bounds applied next frame
    float minLifetimeChange = 0.6f, maxLifetimeChange = 0.7f;  // driving lifetime bounds, s
    float simulationSpeedNormal = 1.0f;
    float simulationSpeedChange = 2.0f;
    float rateOverTimeNormal = 1.0f;    // particles per second while idle
    float rateOverTimeChange = 100.0f;  // particles per second while driving
    bool StartAcc = false;              // the car is being driven

    void Update() override;
};

}  // namespace game
