#pragma once
// The egg's behaviour: it lets the car drive once the egg rests on it, and ends the run
// at the egg's first touch of an obstacle or the course border.
#include "engine/core/Behaviour.h"

namespace rl {
class CameraRig;
class ParticleSystem;
class Template;
class TypeRegistry;
}  // namespace rl

namespace game {

class GameOver : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);            // its fields and operations by name
    int bounceForce = 90;                             // upward force on piece 0 at the impact, N
    float bounceForce2 = 90.0f;                       // upward force on piece 1 at the impact, N
    const rl::Template* GameOverPointPref = nullptr;  // the impact marker
    const rl::Template* CarrotPref = nullptr;         // debris of the "Egg2" egg
    const rl::Template* Dot1Pref = nullptr;
    const rl::Template* Dot2Pref = nullptr;
    rl::Ref<rl::ParticleSystem> party;  // impact particles
    rl::Ref<rl::GameObject> camEgg;     // the close-up camera rig, hidden until the impact
    int cnt = 0;                        // "Egg2" debris bursts made by this egg

    // Whether the last impact's distance beat the best distance saved before it.
    static inline bool beatBest = false;

    void OnCollisionEnter2D(const rl::Collision2D& collision) override;
    void OnCollisionStay2D(const rl::Collision2D& collision) override;

    void RemoveTarget();
    void SlowMotion();
    void SlowMotionStop();

  private:
    void breakEgg();
    void throwDebris();
    rl::Routine shakeView();
};

}  // namespace game
