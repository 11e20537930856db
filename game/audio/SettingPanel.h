#pragma once
// The settings panel: three buttons switch the effects, the music and the haptics on and
// off, each swapping its picture between an "on" and an "off" sprite.
//
// Scene layout the panel relies on (the panel is the object carrying this behaviour):
//   SettingPanel            <- SettingPanel
//     child 0: effects button (wired to Sound)
//       child 0: its picture, an Image (the same one as SoundImage)
//     child 1: music button (wired to Music); its picture is MusicImage
//     child 2: haptics button (wired to VibrateButton)
//       child 0: its picture, an Image
// All three pictures follow the saved settings from the panel's start on.
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace rl {
class TypeRegistry;
}

namespace game {

class SettingPanel : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    static inline rl::Ref<SettingPanel> instance;

    const rl::Asset* SoundONIcon = nullptr;
    const rl::Asset* SoundOFFIcon = nullptr;
    const rl::Asset* MusicONIcon = nullptr;
    const rl::Asset* MusicOFFIcon = nullptr;
    const rl::Asset* VibrateONIcon = nullptr;
    const rl::Asset* VibrateOFFIcon = nullptr;
    rl::Ref<rl::Image> SoundImage;
    rl::Ref<rl::Image> MusicImage;

    void Awake() override;
    void Start() override;

    void Sound();
    void Music();
    void VibrateButton();

  private:
    // The Image on the first child of the panel's child `index`, or nullptr.
    rl::Image* buttonPicture(int index) const;
};

}  // namespace game
