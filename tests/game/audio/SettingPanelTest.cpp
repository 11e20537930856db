/*
 * Presses the panel's three buttons through its methods and checks that picture, saved value and,
 * for music, the playing volume change together. The saved values run backwards: 0 means on and 1
 * means off, and a store with nothing in it counts as on. The last test goes the other way,
 * writing settings first and reading the pictures they produce.
 */
#include "AudioGameFixture.h"

namespace game::test {
namespace {

using SettingPanelTest = AudioGame;

TEST_F(SettingPanelTest, AFreshInstallShowsEverythingOn) {
    load();
    EXPECT_EQ(picture("SoundButton").sprite, &soundOn);
    EXPECT_EQ(picture("MusicButton").sprite, &musicOn);
    EXPECT_EQ(picture("VibrateButton").sprite, &vibrateOn);
    EXPECT_EQ(&SettingPanel::instance->gameObject(), engine.findObject("Canvas/SettingPanel"));
}

// Two presses return to the start: the saved value goes from unset to 1, then to 0, not back to
// unset.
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

// No frame runs between press and check, so the volume has to change within the call itself.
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
        float vibrate;
        const Icon* sound;
        const Icon* music;
        const Icon* haptics;
    };
    // Mixed rows catch a picture wired to the wrong setting: {0, 1, 0} must turn off the music
    // picture alone.
    const Case cases[] = {{1, 1.0f, 1.0f, &soundOff, &musicOff, &vibrateOff},
                          {0, 1.0f, 0.0f, &soundOn, &musicOff, &vibrateOn},
                          {1, 0.0f, 0.0f, &soundOff, &musicOn, &vibrateOn},
                          {0, 0.0f, 1.0f, &soundOn, &musicOn, &vibrateOff}};
    load();
    for (bool hidden : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.soundPref) + " " + std::to_string(c.vol) + " " +
                         std::to_string(c.vibrate) + (hidden ? " hidden" : ""));
            panelShown = !hidden;
            engine.loadSceneNow(0);
            // Written after the load but before its first frame, so the pictures match only if
            // they are read when the panel starts, not while the scene is built.
            prefs->setInt("SoundPref", c.soundPref);
            prefs->setFloat("vol", c.vol);
            prefs->setFloat("Vibrate", c.vibrate);
            if (hidden) {
                // Two frames pass with the panel hidden; the frame after the activation is the
                // first one it takes part in.
                run(2);
                engine.findObject("Canvas/SettingPanel")->setActive(true);
            }
            run(1);
            EXPECT_EQ(picture("SoundButton").sprite, c.sound);
            EXPECT_EQ(picture("MusicButton").sprite, c.music);
            EXPECT_EQ(picture("VibrateButton").sprite, c.haptics);
        }
    }
}

}  // namespace
}  // namespace game::test
