#pragma once
// The haptics player: a component through which the haptics controller plays the three
// kinds of feedback on the platform's haptics service (nothing without one).
#include "engine/core/Component.h"

namespace game {

class HapticPlayer : public rl::Component {
  public:
    void LightImpact();
    void Warning();
    void Failure();
};

}  // namespace game
