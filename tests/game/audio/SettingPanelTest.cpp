#include "AudioGameFixture.h"

namespace game::test {
namespace {

using SettingPanelTest = AudioGame;

TEST_F(SettingPanelTest, AFreshInstallShowsEverythingOn) {
    load();
    EXPECT_EQ(picture("SoundButton").sprite, &soundOn);
    EXPECT_EQ(picture("MusicButton").sprite, &musicOn);
    EXPECT_EQ(picture("VibrateButton").sprite, nullptr);  // the scene's own until pressed
    EXPECT_EQ(&SettingPanel::instance->gameObject(), engine.findObject("Canvas/SettingPanel"));
}

TEST_F(SettingPanelTest, TheEffectsButtonFlipsItsPictureAndSetting) {
    load();
    SettingPanel& panel = *SettingPanel::instance;
    panel.Sound();
    EXPECT_EQ(picture("SoundButton").sprite, &soundOff);
    EXPECT_EQ(prefs->getInt("SoundPref"), 1);
    panel.Sound();
    EXPECT_EQ(picture("SoundButton").sprite, &soundOn);
    EXPECT_EQ(prefs->getInt("SoundPref"), 0);
}

TEST_F(SettingPanelTest, TheMusicButtonFlipsItsPictureAndTheMusic) {
    load();
    SettingPanel& panel = *SettingPanel::instance;
    panel.Music();
    EXPECT_EQ(picture("MusicButton").sprite, &musicOff);
    EXPECT_FLOAT_EQ(prefs->getFloat("vol"), 1.0f);
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    panel.Music();
    EXPECT_EQ(picture("MusicButton").sprite, &musicOn);
    EXPECT_FLOAT_EQ(prefs->getFloat("vol"), 0.0f);
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);
}

TEST_F(SettingPanelTest, TheHapticsButtonFlipsItsPictureAndSetting) {
    load();
    SettingPanel& panel = *SettingPanel::instance;
    panel.VibrateButton();
    EXPECT_EQ(picture("VibrateButton").sprite, &vibrateOff);
    EXPECT_FLOAT_EQ(prefs->getFloat("Vibrate"), 1.0f);
    panel.VibrateButton();
    EXPECT_EQ(picture("VibrateButton").sprite, &vibrateOn);
    EXPECT_FLOAT_EQ(prefs->getFloat("Vibrate"), 0.0f);
}

// The pictures are read from the saved settings when the panel first shows after a load,
// also when the settings changed while it was hidden.
TEST_F(SettingPanelTest, AfterAReloadThePicturesMatchTheStoredSettings) {
    struct Case {
        int soundPref;
        float vol;
        const Icon* sound;
        const Icon* music;
    };
    const Case cases[] = {{1, 1.0f, &soundOff, &musicOff},
                          {0, 1.0f, &soundOn, &musicOff},
                          {1, 0.0f, &soundOff, &musicOn},
                          {0, 0.0f, &soundOn, &musicOn}};
    load();
    for (bool hidden : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.soundPref) + " " + std::to_string(c.vol) +
                         (hidden ? " hidden" : ""));
            panelShown = !hidden;
            engine.loadSceneNow(0);
            prefs->setInt("SoundPref", c.soundPref);
            prefs->setFloat("vol", c.vol);
            if (hidden) {
                run(2);
                engine.findObject("Canvas/SettingPanel")->setActive(true);
            }
            run(1);
            EXPECT_EQ(picture("SoundButton").sprite, c.sound);
            EXPECT_EQ(picture("MusicButton").sprite, c.music);
        }
    }
}

}  // namespace
}  // namespace game::test
