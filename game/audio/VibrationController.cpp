#include "game/audio/VibrationController.h"

#include "engine/core/GameObject.h"

namespace game {

void VibrationController::Awake() {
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

}  // namespace game
