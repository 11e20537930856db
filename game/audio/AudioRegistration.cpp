#include "game/audio/AudioRegistration.h"

#include "engine/audio/AudioTypes.h"
#include "engine/ui/UITypes.h"
#include "game/audio/HapticPlayer.h"
#include "game/audio/SettingPanel.h"
#include "game/audio/SoundController.h"
#include "game/audio/VibrationController.h"

namespace game {

void registerAudioBehaviours(rl::TypeRegistry& r) {
    rl::registerAudioTypes(r);
    rl::registerUITypes(r);

    SoundController::bind(r);
    SettingPanel::bind(r);
    HapticPlayer::bind(r);
    VibrationController::bind(r);
}

}  // namespace game
