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
    rl::registerAudioTypes(r);
    rl::registerUITypes(r);

    r.add<SoundController, rl::Behaviour>("SoundController")
        .instance("Instance", &SoundController::Instance)
        .classField("tempSource", &SoundController::tempSource)
        .field("aSource", &SoundController::aSource)
        .field("backgraundmusic", &SoundController::backgraundmusic)
        .field("BGSoundClips", &SoundController::BGSoundClips)
        .field("ButtonTep", &SoundController::ButtonTep)
        .field("CoinCollect", &SoundController::CoinCollect)
        .field("EggHit", &SoundController::EggHit)
        .field("EggCarHit", &SoundController::EggCarHit)
        .field("CarUnlock", &SoundController::CarUnlock)
        .field("reword", &SoundController::reword)
        .operation("OnButtonTap", &SoundController::OnButtonTap)
        .operation("OnCoinCollect", &SoundController::OnCoinCollect)
        .operation("OnEggHit", &SoundController::OnEggHit)
        .operation("OnEggCarHit", &SoundController::OnEggCarHit)
        .operation("OnCarUnlock", &SoundController::OnCarUnlock)
        .operation("OnReword", &SoundController::OnReword)
        .operation("OnBackMusic", &SoundController::OnBackMusic)
        .operation("OnGameSound", &SoundController::OnGameSound);

    r.add<SettingPanel, rl::Behaviour>("SettingPanel")
        .instance("instance", &SettingPanel::instance)
        .field("SoundONIcon", &SettingPanel::SoundONIcon)
        .field("SoundOFFIcon", &SettingPanel::SoundOFFIcon)
        .field("MusicONIcon", &SettingPanel::MusicONIcon)
        .field("MusicOFFIcon", &SettingPanel::MusicOFFIcon)
        .field("VibrateONIcon", &SettingPanel::VibrateONIcon)
        .field("VibrateOFFIcon", &SettingPanel::VibrateOFFIcon)
        .field("SoundImage", &SettingPanel::SoundImage)
        .field("MusicImage", &SettingPanel::MusicImage)
        .operation("Sound", &SettingPanel::Sound)
        .operation("Music", &SettingPanel::Music)
        .operation("VibrateButton", &SettingPanel::VibrateButton);

    r.add<HapticPlayer, rl::Component>("HapticPlayer")
        .operation("LightImpact", &HapticPlayer::LightImpact)
        .operation("Warning", &HapticPlayer::Warning)
        .operation("Failure", &HapticPlayer::Failure);

    r.add<VibrationController, rl::Behaviour>("VibrationController")
        .instance("Instance", &VibrationController::Instance)
        .field("DemoManager", &VibrationController::DemoManager)
        .operation("OnSoft", &VibrationController::OnSoft)
        .operation("OnWarning", &VibrationController::OnWarning)
        .operation("OnLevelFailed", &VibrationController::OnLevelFailed);
}

}  // namespace game
