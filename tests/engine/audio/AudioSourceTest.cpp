/*
 * Checks when an AudioSource starts, falls silent and restarts, and which volumes and pitches it
 * accepts. The fixture joins an engine, an AudioSystem and a HeadlessMixer, so playback is only
 * counted time and needs no sound card. A test builds a source with sourceOn, moves time on with
 * run, then asks the source, the mixer or both what happened. Frames last 0.02 s and the Tap clip
 * 0.1 s, so five frames play it out.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ClipFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace rl::test {
namespace {

class AudioSources : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setEcho(false);
        log::reset();
        registerAudioTypes(registry());
    }
    void run(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) engine.frame(dt);
    }
    // The build scope holds back Awake until playOnAwake and the clip are set; without it
    // addComponent would wake the source with neither. The scope closes on return, so the caller
    // gets a source that is already awake, unless it holds an outer scope of its own.
    AudioSource* sourceOn(const char* name, const AudioClip* clip, bool playOnAwake) {
        Engine::BuildScope scope(engine);
        GameObject* o = engine.createObject(name);
        auto* s = o->addComponent<AudioSource>();
        s->playOnAwake = playOnAwake;
        s->setClip(clip);
        return s;
    }

    std::unique_ptr<AudioClip> tap = clipOf("Tap", 0.1f);
    HeadlessMixer mixer;  // outlives the engine's objects
    Engine engine;
    AudioSystem audio{engine, mixer};
};

TEST_F(AudioSources, PlayOnAwakeStartsWhenBuiltAndStopsAfterTheClip) {
    AudioSource* s = sourceOn("Fx", tap.get(), true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(mixer.plays("Tap"), 1);
    // Four frames make 0.08 s, still short of the clip's 0.1 s; the fifth reaches its end.
    run(4);
    EXPECT_TRUE(s->isPlaying());
    run(1);
    EXPECT_FALSE(s->isPlaying());
}

// Sound plays in real time: a pause of the game (time scale 0) does not hold it.
TEST_F(AudioSources, PlaysInRealTimeWhateverTheTimeScale) {
    AudioSource* s = sourceOn("Fx", tap.get(), true);
    engine.time().setTimeScale(0);
    run(5);
    EXPECT_FALSE(s->isPlaying());
    engine.time().setTimeScale(0.3f);
    s->play();
    // Scaled time would have moved only 5 * 0.02 * 0.3 = 0.03 s by now and the clip would still be
    // playing.
    run(5);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSources, PlayWhileBeingBuiltStartsWhenAlive) {
    AudioSource* s = nullptr;
    {
        // This outer scope keeps the source asleep after sourceOn's own scope has closed, so
        // play() has to be remembered until the outer one ends.
        Engine::BuildScope scope(engine);
        s = sourceOn("Fx", tap.get(), false);
        s->play();
        EXPECT_FALSE(s->isPlaying());
    }
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSources, SwitchingOffSilencesAndGivesTheVoiceBack) {
    AudioSource* s = sourceOn("Fx", tap.get(), true);
    EXPECT_EQ(mixer.voiceCount(), 1);
    s->gameObject().setActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(mixer.voiceCount(), 0);
    s->play();  // switched off: does not play
    EXPECT_EQ(mixer.plays(), 1);
    s->gameObject().setActive(true);  // play-on-awake again
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(mixer.plays(), 2);
    engine.destroy(&s->gameObject());
    // destroy() is deferred, so a frame has to pass before the voice is given back.
    run(1);
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(AudioSources, ANewClipStopsTheSource) {
    auto coin = clipOf("Coin", 0.3f);
    AudioSource* s = sourceOn("Fx", tap.get(), true);
    s->setClip(coin.get());
    EXPECT_FALSE(s->isPlaying());
    s->play();
    // Six frames are 0.12 s, past the tap's end but well inside the coin.
    run(6);
    EXPECT_TRUE(s->isPlaying());  // the coin's 0.3 s, not the tap's 0.1 s
}

TEST_F(AudioSources, BadNumbersAreRefusedOnceAndChangeNothing) {
    AudioSource* s = sourceOn("Fx", tap.get(), false);
    s->setVolume(0.4f);
    s->setPitch(1.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float bad : {nan, std::numeric_limits<float>::infinity()}) {
        s->setVolume(bad);
        s->setPitch(bad);
    }
    // A clip lasts its length divided by the pitch, so zero and negative pitches have no
    // meaningful duration.
    s->setPitch(0);
    s->setPitch(-1);
    EXPECT_FLOAT_EQ(s->volume(), 0.4f);
    EXPECT_FLOAT_EQ(s->pitch(), 1.5f);
    EXPECT_EQ(log::errorCount("AudioSource Fx: refused volume nan"), 1u);
    s->setVolume(3);
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);  // clamped, not refused
    s->play();
    ASSERT_TRUE(mixer.last());
    EXPECT_FLOAT_EQ(mixer.last()->pitch, 1.5f);
}

TEST_F(AudioSources, TheDriverReadsAndWritesThroughTheRegistry) {
    AudioSource* s = sourceOn("Fx", tap.get(), false);
    const TypeInfo* type = registry().typeOf(*s);
    ASSERT_TRUE(type);
    EXPECT_EQ(type->name, "AudioSource");
    // Writing the field acts on the source: true starts it and false stops it.
    ASSERT_TRUE(type->field("playing")->set(s, Value(true)));
    EXPECT_EQ(*type->field("playing")->get(s).as<bool>(), true);
    EXPECT_EQ(*type->field("clip")->get(s).as<const Asset*>(), tap.get());
    ASSERT_TRUE(type->field("volume")->set(s, Value(0.25f)));
    EXPECT_FLOAT_EQ(*type->field("volume")->get(s).as<float>(), 0.25f);
    EXPECT_FLOAT_EQ(*type->field("pitch")->get(s).as<float>(), 1.0f);
    ASSERT_TRUE(type->field("playing")->set(s, Value(false)));
    EXPECT_FALSE(s->isPlaying());
}

// No AudioSystem is made for this engine, so play() has no mixer to reach and must simply do
// nothing.
TEST(AudioSourceWithoutMixer, StaysSilent) {
    log::setEcho(false);
    log::reset();
    auto tap = clipOf("Tap", 0.1f);
    Engine engine;
    GameObject* o = engine.createObject("Fx");
    auto* s = o->addComponent<AudioSource>();
    s->setClip(tap.get());
    s->play();
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace rl::test
