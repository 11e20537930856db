/*
 * Keeps the settings panel's pictures in step with the saved sound, music and haptics settings.
 * Start reads the settings once to choose the sprites, and each button handler then reads the old
 * value and shows the opposite. Sound and VibrateButton save the new value themselves, while Music
 * hands over to the SoundController.
 */
#include "game/audio/SettingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/GameServices.h"
#include "game/audio/SoundController.h"
#include "game/flow/Keys.h"

namespace game {

void SettingPanel::Awake() {
    instance = this;
}

void SettingPanel::Start() {
    // The saved values are "off" flags, so a nonzero one selects the OFF icon.
    if (SoundImage)
        SoundImage->sprite = prefs().getInt(keys::kSoundOff) != 0 ? SoundOFFIcon : SoundONIcon;
    if (MusicImage)
        MusicImage->sprite = prefs().getFloat(keys::kMusicOff) != 0.0f ? MusicOFFIcon : MusicONIcon;
    // The haptics picture too, so that no picture can tell the player the opposite of the
    // saved setting after a reload.
    if (rl::Image* picture = buttonPicture(2))
        picture->sprite =
            prefs().getFloat(keys::kVibrateOff) != 0.0f ? VibrateOFFIcon : VibrateONIcon;
}

rl::Image* SettingPanel::buttonPicture(int index) const {
    // Each step down the hierarchy may come back null, and all such cases end in the one error
    // line below and a null result.
    rl::Transform* button = transform().child(index);
    rl::Transform* picture = button ? button->child(0) : nullptr;
    rl::Image* image = picture ? picture->gameObject().getComponent<rl::Image>() : nullptr;
    if (!image)
        rl::log::error("SettingPanel: child " + std::to_string(index) +
                       " of the panel has no picture as its first child");
    return image;
}

void SettingPanel::Sound() {
    bool effectsWereOff = prefs().getInt(keys::kSoundOff) != 0;
    rl::Image* picture = buttonPicture(0);
    if (picture) picture->sprite = effectsWereOff ? SoundONIcon : SoundOFFIcon;
    // Saved even when the picture is missing, so the button still works. A stored 0 becomes 1, and
    // any nonzero value becomes 0.
    prefs().setInt(keys::kSoundOff, effectsWereOff ? 0 : 1);
}

void SettingPanel::Music() {
    // Read before OnBackMusic is called, so the picture is chosen from the setting as it stood at
    // the press.
    bool musicWasOn = prefs().getFloat(keys::kMusicOff) == 0.0f;
    if (MusicImage) MusicImage->sprite = musicWasOn ? MusicOFFIcon : MusicONIcon;
    // This method does not write the music setting itself.
    if (SoundController::Instance) SoundController::Instance->OnBackMusic();
}

void SettingPanel::VibrateButton() {
    bool hapticsWereOn = prefs().getFloat(keys::kVibrateOff) == 0.0f;
    rl::Image* picture = buttonPicture(2);
    if (picture) picture->sprite = hapticsWereOn ? VibrateOFFIcon : VibrateONIcon;
    // Stored as a float, unlike the effects flag, so it must be read with getFloat as Start does.
    prefs().setFloat(keys::kVibrateOff, hapticsWereOn ? 1.0f : 0.0f);
}

void SettingPanel::bind(rl::TypeRegistry& r) {
    using S = SettingPanel;
    r.add<S, rl::Behaviour>("SettingPanel")
        .instance("instance", &S::instance)
        .field("SoundONIcon", &S::SoundONIcon)
        .field("SoundOFFIcon", &S::SoundOFFIcon)
        .field("MusicONIcon", &S::MusicONIcon)
        .field("MusicOFFIcon", &S::MusicOFFIcon)
        .field("VibrateONIcon", &S::VibrateONIcon)
        .field("VibrateOFFIcon", &S::VibrateOFFIcon)
        .field("SoundImage", &S::SoundImage)
        .field("MusicImage", &S::MusicImage)
        .operation("Sound", &S::Sound)
        .operation("Music", &S::Music)
        .operation("VibrateButton", &S::VibrateButton);
}

}  // namespace game
