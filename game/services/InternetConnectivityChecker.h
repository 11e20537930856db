#pragma once
// Answers whether the device has a network it could reach the internet through, from the
// platform's reachability: a local look that sends nothing (unlike the web probe of the
// remote switches). The first checker of the app process survives every reload. Nothing in
// the game calls it; a control of the scene may.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rl {
class TypeRegistry;
}

namespace game {

class InternetConnectivityChecker : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name
    static inline rl::Ref<InternetConnectivityChecker> instent;

    void Awake() override;
    // True through a carrier data network or a local area network.
    bool CheckInternetConnection();
};

}  // namespace game
