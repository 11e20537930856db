/*
 * Passes haptic requests on to a player component that Awake adds to the controller's own object.
 * While there is no player, a request is dropped without an error.
 */
#include "game/audio/VibrationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace game {

void VibrationController::Awake() {
    // The player is attached before Instance is set, so code that finds the controller through
    // Instance also finds its player.
    DemoManager = gameObject().addComponent<HapticPlayer>();
    Instance = this;
}

void VibrationController::OnSoft() {
    if (DemoManager) DemoManager->LightImpact();
}
void VibrationController::OnWarning() {
    if (DemoManager) DemoManager->Warning();
}
void VibrationController::OnLevelFailed() {
    if (DemoManager) DemoManager->Failure();
}

void VibrationController::bind(rl::TypeRegistry& r) {
    using V = VibrationController;
    r.add<V, rl::Behaviour>("VibrationController")
        .instance("Instance", &V::Instance)
        .field("DemoManager", &V::DemoManager)
        .operation("OnSoft", &V::OnSoft)
        .operation("OnWarning", &V::OnWarning)
        .operation("OnLevelFailed", &V::OnLevelFailed);
}

}  // namespace game
