#pragma once
// The game's three haptic effects: a light tap (a coin), a warning (the car at the
// screen-edge wall) and a failure (the egg breaks). A thin front: the callers check
// "Vibrate" and call only while it reads 0.0; every operation here plays at once.
// Each scene load makes a new controller, which takes over `Instance`.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/audio/HapticPlayer.h"

namespace rl {
class TypeRegistry;
}

namespace game {

class VibrationController : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    static inline rl::Ref<VibrationController> Instance;

    rl::Ref<HapticPlayer> DemoManager;  // attached to this object at creation

    void Awake() override;

    void OnSoft();
    void OnWarning();
    void OnLevelFailed();
};

}  // namespace game
