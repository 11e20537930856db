/*
 * Registers the sound, settings and haptics behaviours together with the engine types they build
 * on.
 */
#include "game/audio/AudioRegistration.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/Registry.h"
#include "engine/ui/UITypes.h"
#include "game/audio/HapticPlayer.h"
#include "game/audio/SettingPanel.h"
#include "game/audio/SoundController.h"
#include "game/audio/VibrationController.h"

namespace game {

void registerAudioBehaviours(rl::TypeRegistry& r) {
    // These come first because SettingPanel, for one, has fields that refer to the UI's Image.
    rl::registerAudioTypes(r);
    rl::registerUITypes(r);

    rl::bindClasses<SoundController, SettingPanel, HapticPlayer, VibrationController>(r);
}

}  // namespace game
