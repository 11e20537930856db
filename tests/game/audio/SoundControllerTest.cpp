/*
 * Drives the sound controller through effects, music and reloads, and checks the results on the
 * headless mixer, the music source and the saved data. Effects share one source; when it is busy,
 * a sound gets a temporary child object, which goes after the clip's length. Music volume is
 * either 0 or 0.5, set by the music buttons at once and again each frame unless an ad is open. The
 * controller outlives scene loads, so a test that wants a new one must destroy the old one.
 */
#include "AudioGameFixture.h"

namespace game::test {
namespace {

using SoundControllerTest = AudioGame;

TEST_F(SoundControllerTest, MusicStartsWithTheThemesEntry) {
    struct Case {
        int liveBack;
        bool write;
        const char* clip;
    };
    for (Case c : {Case{0, false, "MusicMain"}, Case{3, true, "MusicMain"},
                   Case{10, true, "MusicTheme10"}}) {
        SCOPED_TRACE(c.liveBack);
        SoundController::Instance = nullptr;
        // The first case leaves "LiveBack" unset, which must give the same music as theme 3, a
        // theme without an entry of its own.
        if (c.write) prefs->setInt("LiveBack", c.liveBack);
        load();
        ASSERT_TRUE(SoundController::Instance);
        EXPECT_EQ(music().clip()->name(), c.clip);
        EXPECT_TRUE(music().isPlaying());
        EXPECT_FLOAT_EQ(music().volume(), 0.5f);
        // The controller survives loads, so it is removed, with a frame for the removal to take
        // effect. Otherwise the next case would still hear the old clip.
        engine.destroy(&sound().gameObject());
        run(1);
    }
}

TEST_F(SoundControllerTest, EffectsOffPlayNothingAndMakeNoObject) {
    prefs->setInt("SoundPref", 1);
    load();
    // The second round would need a temporary child if the first had started the effects source.
    for (int i = 0; i < 2; ++i) {
        sound().OnButtonTap();
        sound().OnCoinCollect();
        sound().OnEggHit();
        sound().OnEggCarHit();
        sound().OnCarUnlock();
        sound().OnReword();
    }
    run(1);
    EXPECT_EQ(mixer.plays(), 0);
    EXPECT_EQ(temporaries(), 0);
    EXPECT_FALSE(SoundController::tempSource);
}

// The first tap starts at 0 s on the controller's own source, the second at 0.02 s while that one
// still sounds. The child therefore lasts until 0.12 s, the sixth frame of the test.
TEST_F(SoundControllerTest, ATapWhileTheEffectsSourceSoundsGetsATemporaryChild) {
    load();
    sound().OnButtonTap();
    EXPECT_TRUE(sound().aSource->isPlaying());
    EXPECT_EQ(temporaries(), 0);
    run(1);
    sound().OnButtonTap();
    ASSERT_EQ(temporaries(), 1);
    ASSERT_TRUE(SoundController::tempSource);
    EXPECT_TRUE(SoundController::tempSource->isPlaying());
    EXPECT_EQ(&SoundController::tempSource->gameObject(),
              &sound().transform().child(1)->gameObject());
    EXPECT_EQ(mixer.plays("Tap"), 2);
    run(4);  // 0.08 s of the tap's 0.1 s
    EXPECT_EQ(temporaries(), 1);
    // The fifth frame since the second tap completes its 0.1 s, and the child is gone within that
    // same frame.
    run(1);
    EXPECT_EQ(temporaries(), 0);
    EXPECT_FALSE(SoundController::tempSource);
    // The effects source has gone quiet meanwhile: the next tap uses it again.
    EXPECT_FALSE(sound().aSource->isPlaying());
    sound().OnButtonTap();
    run(1);
    EXPECT_EQ(temporaries(), 0);
    EXPECT_EQ(mixer.plays("Tap"), 3);
}

// The temporary source goes after the clip's own length; a lower pitch is not counted, so
// the knock at pitch 0.8 (0.1875 s of sound) loses its end at 0.15 s.
TEST_F(SoundControllerTest, ATemporarySourceGoesAfterTheClipLengthAtPitchOne) {
    load();
    // The tap only serves to occupy the effects source, so that the knock goes to a temporary one.
    sound().OnButtonTap();
    sound().OnEggCarHit();
    ASSERT_EQ(temporaries(), 1);
    // A Ref turns false once its object is destroyed, so the removal can be checked without
    // touching a dead source.
    rl::Ref<rl::AudioSource> knock = SoundController::tempSource;
    run(7);  // 0.14 s
    ASSERT_TRUE(knock);
    EXPECT_TRUE(knock->isPlaying());
    run(1);  // 0.16 s
    EXPECT_FALSE(knock);
    EXPECT_EQ(temporaries(), 0);
}

TEST_F(SoundControllerTest, EachEffectPlaysItsClipAtItsVolumeAndPitch) {
    struct Case {
        void (SoundController::*operation)();
        const char* clip;
        float volume, pitch;
    };
    const Case cases[] = {
        {&SoundController::OnButtonTap, "Tap", 1, 1},
        {&SoundController::OnCoinCollect, "Coin", 1, 1},
        {&SoundController::OnEggHit, "EggHit", 1, 1},
        {&SoundController::OnEggCarHit, "EggCarHit", 0.2f, 0.8f},
        {&SoundController::OnCarUnlock, "CarUnlock", 1, 1},
        {&SoundController::OnReword, "Reward", 1, 1},
    };
    load();
    // No frame runs between the effects, so the tap is still sounding when the later ones start;
    // volume and pitch must be right on temporary sources too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        (sound().*c.operation)();
        ASSERT_TRUE(mixer.last());
        EXPECT_EQ(mixer.last()->clip, c.clip);
        EXPECT_FLOAT_EQ(mixer.last()->volume, c.volume);
        EXPECT_FLOAT_EQ(mixer.last()->pitch, c.pitch);
        EXPECT_EQ(mixer.plays(c.clip), 1);
    }
    EXPECT_EQ(mixer.plays(), 6);  // the music loop is not an effect
}

TEST_F(SoundControllerTest, MusicOffHoldsTheVolumeAtZeroEveryFrame) {
    prefs->setFloat("vol", 1.0f);
    load();
    for (int i = 0; i < 5; ++i) {
        // The volume is pushed up again before each frame; a rule applied only once at the start
        // would fail in the second round.
        music().setVolume(0.7f);
        run(1);
        EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    }
    prefs->setFloat("vol", 0.0f);
    run(1);
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);
}

TEST_F(SoundControllerTest, AnOpenAdLeavesTheMusicVolumeAlone) {
    load();
    prefs->setInt("Is_Ad_Open", 1);
    // With the music setting on, a single frame would normally bring 0 back to 0.5, so staying at
    // 0 shows that the rule is suspended.
    music().setVolume(0);
    run(3);
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    prefs->setInt("Is_Ad_Open", 0);
    run(1);
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);
}

TEST_F(SoundControllerTest, BackMusicFlipsTheSettingAndTheVolumeAtOnce) {
    load();
    sound().OnBackMusic();
    EXPECT_FLOAT_EQ(prefs->getFloat("vol"), 1.0f);
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    sound().OnBackMusic();
    EXPECT_FLOAT_EQ(prefs->getFloat("vol"), 0.0f);
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);
    sound().OnBackMusic();
    run(2);
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);  // and the per-frame rule keeps it
}

TEST_F(SoundControllerTest, AReloadKeepsOneControllerAndDoesNotRestartTheMusic) {
    load();
    // 30 frames of 0.02 s bring the music to about 0.6 s, far enough in for a restart to show as a
    // smaller time.
    run(30);
    rl::Ref<SoundController> survivor = SoundController::Instance;
    rl::Ref<rl::AudioSource> survivorMusic = survivor->backgraundmusic;
    float before = survivorMusic->time();
    ASSERT_GT(before, 0.5f);
    sound().OnButtonTap();
    sound().OnButtonTap();  // a temporary child that outlives the reload
    // Makes the copy choose another clip than the survivor's, so the two can be told apart.
    prefs->setInt("LiveBack", 10);
    // The counter hides the fixture's load(); the scene is loaded directly because the copy must
    // be inspected before the next frame removes it.
    for (int load = 0; load < 2; ++load) {
        engine.loadSceneNow(0);
        // The copy has started its own music (theme 10's) before destroying itself.
        int copiesPlaying = 0;
        for (const auto& object : engine.objects())
            if (auto* source = object->getComponent<rl::AudioSource>())
                copiesPlaying += object->destroyRequested() && source->isPlaying() &&
                                 source->clip() == musicTheme10.get();
        EXPECT_EQ(copiesPlaying, 1);
        run(1);
    }
    EXPECT_EQ(SoundController::Instance, survivor);
    EXPECT_EQ(liveControllers(), 1);
    ASSERT_TRUE(survivorMusic);
    EXPECT_TRUE(survivorMusic->isPlaying());
    // The clip lasts 8 s, so the loop cannot have wrapped and a later time really means
    // uninterrupted play.
    EXPECT_GT(survivorMusic->time(), before);
    EXPECT_EQ(survivorMusic->clip()->name(),
              "MusicMain");  // the theme's music is swapped elsewhere
    // Only two frames, 0.04 s, have passed since the second tap, so its 0.1 s child is still due
    // to exist.
    EXPECT_EQ(temporaries(), 1);
    EXPECT_EQ(engine.findObject("SoundController"), &survivor->gameObject());
}

// One call writes both settings; the volume is checked after a frame, the blocked tap straight
// away.
TEST_F(SoundControllerTest, GameSoundSwitchesEffectsAndMusicTogether) {
    load();
    sound().OnGameSound();
    EXPECT_EQ(prefs->getInt("SoundPref"), 1);
    EXPECT_FLOAT_EQ(prefs->getFloat("vol"), 1.0f);
    run(1);
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    sound().OnButtonTap();
    EXPECT_EQ(mixer.plays(), 0);
    sound().OnGameSound();
    EXPECT_EQ(prefs->getInt("SoundPref"), 0);
    EXPECT_FLOAT_EQ(prefs->getFloat("vol"), 0.0f);
    run(1);
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);
}

TEST_F(SoundControllerTest, OperationsAreReachableByName) {
    load();
    const rl::TypeInfo* type = rl::registry().find("SoundController");
    ASSERT_TRUE(type);
    // The operation takes no argument, hence the empty Value; the static field below needs no
    // object, hence the null.
    type->operation("OnCoinCollect")->call(&sound(), rl::Value());
    EXPECT_EQ(mixer.plays("Coin"), 1);
    rl::Value instance = type->field("Instance")->get(nullptr);
    EXPECT_EQ(*instance.as<rl::Object*>(), &sound());
}

}  // namespace
}  // namespace game::test
