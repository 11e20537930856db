#include <gtest/gtest.h>

#include <cstdlib>

#include "ClipFixture.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/OpenALMixer.h"
#include "engine/core/Log.h"

namespace rl::test {
namespace {

// How many advances of `step` seconds a clip of `length` seconds at `pitch` keeps playing.
int framesHeard(Mixer& mixer, const AudioClip& clip, float pitch, float step) {
    Mixer::Voice v = mixer.createVoice();
    mixer.configure(v, {&clip, 1, pitch, false});
    mixer.play(v);
    int frames = 0;
    while (mixer.isPlaying(v) && frames < 1000) {
        mixer.advance(step);
        ++frames;
    }
    mixer.releaseVoice(v);
    return frames;
}

TEST(Mixer, AClipPlaysForItsLengthOverThePitch) {
    struct Case {
        float length, pitch, step;
        int frames;
    };
    const Case cases[] = {
        {0.5f, 1.0f, 0.1f, 5},  {0.5f, 2.0f, 0.1f, 3},  {0.5f, 0.8f, 0.1f, 7},
        {0.1f, 1.0f, 0.02f, 5}, {0.1f, 1.0f, 0.03f, 4}, {0.0f, 1.0f, 0.1f, 0},
    };
    for (const Case& c : cases) {
        auto clip = clipOf("c", c.length);
        HeadlessMixer mixer;
        EXPECT_EQ(framesHeard(mixer, *clip, c.pitch, c.step), c.frames)
            << c.length << " s at pitch " << c.pitch << " in steps of " << c.step;
    }
}

TEST(Mixer, PlayRestartsAndStopRewinds) {
    auto clip = clipOf("c", 1.0f);
    HeadlessMixer mixer;
    Mixer::Voice v = mixer.createVoice();
    mixer.configure(v, {clip.get(), 1, 1, false});
    mixer.play(v);
    mixer.advance(0.6f);
    EXPECT_FLOAT_EQ(mixer.position(v), 0.6f);
    mixer.play(v);
    EXPECT_FLOAT_EQ(mixer.position(v), 0.0f);
    mixer.advance(0.6f);
    EXPECT_TRUE(mixer.isPlaying(v));  // 0.6 into the second start, not 1.2
    mixer.stop(v);
    EXPECT_FALSE(mixer.isPlaying(v));
    EXPECT_FLOAT_EQ(mixer.position(v), 0.0f);
}

TEST(Mixer, ALoopKeepsPlayingAndWraps) {
    auto clip = clipOf("music", 1.0f);
    HeadlessMixer mixer;
    Mixer::Voice v = mixer.createVoice();
    mixer.configure(v, {clip.get(), 0.5f, 1, true});
    mixer.play(v);
    for (int i = 0; i < 25; ++i) mixer.advance(0.1f);
    EXPECT_TRUE(mixer.isPlaying(v));
    EXPECT_NEAR(mixer.position(v), 0.5f, 1e-4f);
}

TEST(Mixer, ANewClipStopsTheVoice) {
    auto a = clipOf("a", 1.0f), b = clipOf("b", 1.0f);
    HeadlessMixer mixer;
    Mixer::Voice v = mixer.createVoice();
    mixer.configure(v, {a.get(), 1, 1, false});
    mixer.play(v);
    mixer.configure(v, {a.get(), 0.3f, 1.5f, false});  // same clip: plays on
    EXPECT_TRUE(mixer.isPlaying(v));
    mixer.configure(v, {b.get(), 0.3f, 1.5f, false});
    EXPECT_FALSE(mixer.isPlaying(v));
}

TEST(Mixer, CountsEffectPlaysButNotLoops) {
    auto tap = clipOf("Tap", 0.1f), coin = clipOf("Coin", 0.2f), music = clipOf("Music", 2.0f);
    HeadlessMixer mixer;
    EXPECT_FALSE(mixer.last());
    Mixer::Voice fx = mixer.createVoice(), bg = mixer.createVoice();
    mixer.configure(bg, {music.get(), 0.5f, 1, true});
    mixer.play(bg);
    mixer.configure(fx, {tap.get(), 1, 1, false});
    mixer.play(fx);
    mixer.play(fx);
    mixer.configure(fx, {coin.get(), 0.2f, 0.8f, false});
    mixer.play(fx);
    EXPECT_EQ(mixer.plays(), 3);
    EXPECT_EQ(mixer.plays("Tap"), 2);
    EXPECT_EQ(mixer.plays("Coin"), 1);
    EXPECT_EQ(mixer.plays("Music"), 0);
    ASSERT_TRUE(mixer.last());
    EXPECT_EQ(mixer.last()->clip, "Coin");
    EXPECT_FLOAT_EQ(mixer.last()->volume, 0.2f);
    EXPECT_FLOAT_EQ(mixer.last()->pitch, 0.8f);
}

TEST(Mixer, AVoiceWithoutAClipNeitherPlaysNorCounts) {
    HeadlessMixer mixer;
    Mixer::Voice v = mixer.createVoice();
    mixer.play(v);
    EXPECT_FALSE(mixer.isPlaying(v));
    EXPECT_EQ(mixer.plays(), 0);
    mixer.releaseVoice(v);
    mixer.play(v);  // a released voice is gone; nothing happens
    EXPECT_EQ(mixer.voiceCount(), 0);
}

// OpenAL Soft's null output stands in for a sound card; a device name that does not exist
// stands in for a machine without one.
class OpenAL : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 1);
        log::setEcho(false);
        log::reset();
    }
};

TEST_F(OpenAL, WithoutADeviceOneErrorLineAndTheSameState) {
    auto clip = clipOf("c", 0.5f);
    {
        OpenALMixer mixer("Ridgeline test: no such device");
        EXPECT_FALSE(mixer.hasDevice());
        EXPECT_EQ(framesHeard(mixer, *clip, 1, 0.1f), 5);
        EXPECT_EQ(framesHeard(mixer, *clip, 2, 0.1f), 3);
        EXPECT_EQ(mixer.plays(), 2);
    }
    EXPECT_EQ(
        log::errorCount("Audio: no sound device could be opened (Ridgeline test: no such device); "
                        "the game plays on without sound"),
        1u);
    EXPECT_EQ(log::lastError().empty(), false);
}

TEST_F(OpenAL, OnADevicePlaysTheSameWayWithoutErrors) {
    auto a = clipOf("a", 0.5f), b = clipOf("b", 0.3f);
    OpenALMixer mixer;
    ASSERT_TRUE(mixer.hasDevice());
    EXPECT_EQ(framesHeard(mixer, *a, 1, 0.1f), 5);
    Mixer::Voice v = mixer.createVoice();
    mixer.configure(v, {a.get(), 0.5f, 1.2f, true});
    mixer.play(v);
    mixer.configure(v, {b.get(), 0.5f, 1.2f, false});  // a new buffer on a stopped source
    mixer.play(v);
    mixer.advance(0.1f);
    EXPECT_TRUE(mixer.isPlaying(v));
    // Left playing: the mixer's end frees sources before their buffers.
    EXPECT_EQ(log::lastError(), "");
}

// A recipe's samples are kept once, in the device's buffer: ours go once it has them, and
// the clip keeps its length. A clip made some other way keeps its own.
TEST_F(OpenAL, ARecipesSamplesLiveInTheDevicesBufferAlone) {
    std::string error;
    auto unlock = makeClip("unlock", {{"kind", "clip"}, {"recipe", "car_unlock"}}, error);
    ASSERT_TRUE(unlock) << error;
    auto own = clipOf("own", 0.5f);
    const float length = unlock->length();
    ASSERT_GT(length, 0);
    OpenALMixer mixer;
    ASSERT_TRUE(mixer.hasDevice());
    for (const AudioClip* clip : {unlock.get(), own.get()}) {
        Mixer::Voice v = mixer.createVoice();
        mixer.configure(v, {clip, 1, 1, false});
        mixer.play(v);
    }
    EXPECT_TRUE(recipeSamples("car_unlock")->samples.empty());
    EXPECT_EQ(unlock->length(), length);
    EXPECT_EQ(own->samples().samples.size(), 500u);
    EXPECT_EQ(log::lastError(), "");
}

// The device opens while the game starts: what was played before it was there sounds on it
// once it is, and nothing else does.
TEST_F(OpenAL, VoicesPlayedBeforeTheDeviceOpenedSoundOnItOnceItHas) {
    auto music = clipOf("music", 4.0f), tap = clipOf("tap", 0.5f), coin = clipOf("coin", 0.5f);
    OpenALMixer mixer(nullptr, std::launch::deferred);  // opens at hasDevice()
    Mixer::Voice loop = mixer.createVoice(), effect = mixer.createVoice(),
                 idle = mixer.createVoice();
    mixer.configure(loop, {music.get(), 0.5f, 1.0f, true});
    mixer.configure(effect, {tap.get(), 1.0f, 1.0f, false});
    mixer.configure(idle, {coin.get(), 1.0f, 1.0f, false});
    mixer.play(loop);
    mixer.play(effect);
    mixer.advance(0.1f);  // the opening has not finished: the frame goes on without it
    EXPECT_FALSE(mixer.soundingOnDevice(loop));
    ASSERT_TRUE(mixer.hasDevice());
    EXPECT_TRUE(mixer.soundingOnDevice(loop));
    EXPECT_TRUE(mixer.soundingOnDevice(effect));
    EXPECT_FALSE(mixer.soundingOnDevice(idle));
    mixer.play(idle);  // and from now on every command reaches the device at once
    EXPECT_TRUE(mixer.soundingOnDevice(idle));
    mixer.stop(loop);
    EXPECT_FALSE(mixer.soundingOnDevice(loop));
    EXPECT_EQ(log::lastError(), "");
}

}  // namespace
}  // namespace rl::test
