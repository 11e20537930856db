#pragma once
// The distance notice board: shows the next distance goal and, once per band, announces
// the car the best distance has earned and grants it ("CAR" + n).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace rl {
class TypeRegistry;
class Sprite;
class Text;
}  // namespace rl

namespace game {

class CarUnlockCheck : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    const rl::Sprite* UnlockedBord = nullptr;  // the board for an announcement
    const rl::Sprite* lockedBord = nullptr;    // the board while the next goal is ahead
    rl::Ref<rl::Text> LockText;

    // Once per scene load, before the first frame.
    void Start() override;
};

}  // namespace game
