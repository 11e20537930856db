#pragma once
// The haptics player: a component through which the haptics controller plays the three
// kinds of feedback on the platform's haptics service (nothing without one).
#include "engine/core/Component.h"

namespace rl {
class TypeRegistry;
}

namespace game {

class HapticPlayer : public rl::Component {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    void LightImpact();
    void Warning();
    void Failure();
};

}  // namespace game
