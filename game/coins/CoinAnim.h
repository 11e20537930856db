#pragma once
// One coin flyer of the reward burst: it scatters from its start anchor, flies home into
// the target anchor and credits 20 coins on arrival.
#include "engine/core/Behaviour.h"

namespace game {

class CoinAnim : public rl::Behaviour {
  public:
    static constexpr int kCoinsPerFlyer = 20;
    static constexpr float kLegSeconds = 0.3f;  // scatter, then home

    rl::Ref<rl::Transform> target_trans;  // where the flyer lands
    rl::Ref<rl::Transform> init_trans;    // where the flyer starts

    void doAnimate();

  private:
    void flyHome();
    void land();
};

}  // namespace game
