#pragma once
// One coin flyer of the reward burst: it scatters from its start anchor, flies home into
// the target anchor and credits 20 coins on arrival.
#include <cstddef>

#include "engine/core/Behaviour.h"

namespace rl {
class TypeRegistry;
}

namespace game {

class CoinAnim : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name
    static constexpr int kCoinsPerFlyer = 20;
    static constexpr float kLegSeconds = 0.3f;  // scatter, then home

    rl::Ref<rl::Transform> target_trans;  // where the flyer lands
    rl::Ref<rl::Transform> init_trans;    // where the flyer starts

    // Coins of rewards whose flyers have not landed yet. A reload ends a burst early (its
    // flyers go with their scene), so the next load's flyers pay what is still owed as they
    // are made, before the balance labels first show: a reward is never lost.
    static inline int unpaidReward = 0;
    // A reward whose burst is about to fly `flyers` flyers.
    static void owe(std::size_t flyers);

    void Awake() override;
    void doAnimate();

  private:
    void flyHome();
    void land();
};

}  // namespace game
