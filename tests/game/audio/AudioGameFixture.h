/*
 * Builds the same small audio scene for each test and gives the tests the means to drive it. SetUp
 * provides the saved data and the platform and registers the scene, but builds no objects: a test
 * may first change prefs, platform or panelShown, then call load. That runs build and one frame,
 * after which the controllers are reached through their static Instance. Further frames move time
 * on in fixed steps, so clip ends fall on known frames. The engine gets raw pointers to members
 * here, so the member order matters.
 */
#pragma once
// A small game scene built in code, on a headless mixer, in-memory saved data and headless
// haptics:
//   SoundController  <- SoundController, with its music source on the child "Music"
//   Canvas/SettingPanel  <- SettingPanel; children SoundButton/Icon, MusicButton/Icon,
//                           VibrateButton/Icon, each icon an Image
//   Haptics  <- VibrationController
// Clips are silent and of exact lengths (the tap lasts 0.1 s); frames last 0.02 s.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/CodeScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/HeadlessHaptics.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Graphic.h"
#include "game/audio/AudioRegistration.h"
#include "game/audio/SettingPanel.h"
#include "game/audio/SoundController.h"
#include "game/audio/VibrationController.h"
#include "tests/engine/audio/ClipFixture.h"

namespace game::test {

// An asset standing in for a button picture.
struct Icon : rl::Asset {
    using rl::Asset::Asset;
};

using rl::CodeScene;
using rl::test::clipOf;

class AudioGame : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        rl::log::setEcho(false);
        rl::log::reset();
        registerAudioBehaviours(rl::registry());
        // Statics outlive a fixture. A controller left from the test before could otherwise be
        // taken for the surviving one, and the new scene's controller would give way to it.
        SoundController::Instance = nullptr;
        SoundController::tempSource = nullptr;
        SettingPanel::instance = nullptr;
        VibrationController::Instance = nullptr;
        auto headless = std::make_unique<rl::HeadlessHaptics>();
        // The raw pointer is taken before the move because platform owns the object afterwards; it
        // is valid only while platform.haptics keeps it.
        haptics = headless.get();
        platform.haptics = std::move(headless);
        engine.provide<rl::PrefStore>(prefs.get());
        engine.provide<rl::Platform>(&platform);
        // The builder runs on each load of scene 0, so it sees the fixture's values at that
        // moment.
        engine.addScene(0, std::make_shared<CodeScene>([this](rl::Engine& e) { build(e); }));
    }

    void build(rl::Engine& e) {
        rl::GameObject* sound = e.createObject("SoundController");
        rl::GameObject* music = e.createObject("Music", &sound->transform());
        auto* musicSource = music->addComponent<rl::AudioSource>();
        // The source has no clip yet: the controller picks one from BGSoundClips and starts it.
        musicSource->playOnAwake = false;
        musicSource->setLoop(true);
        auto* controller = sound->addComponent<SoundController>();
        controller->backgraundmusic = musicSource;
        // The order counts: the first entry is the usual music, the second plays when "LiveBack"
        // is 10.
        controller->BGSoundClips = {musicMain.get(), musicTheme10.get()};
        controller->ButtonTep = tap.get();
        controller->CoinCollect = coin.get();
        controller->EggHit = eggHit.get();
        controller->EggCarHit = eggCarHit.get();
        controller->CarUnlock = unlock.get();
        controller->reword = reward.get();

        rl::GameObject* canvas = e.createObject("Canvas");
        rl::GameObject* panel = e.createObject("SettingPanel", &canvas->transform());
        rl::Image* pictures[3];
        const char* buttons[] = {"SoundButton", "MusicButton", "VibrateButton"};
        for (int i = 0; i < 3; ++i) {
            rl::GameObject* button = e.createObject(buttons[i], &panel->transform());
            button->addComponent<rl::Image>();
            // The button has an Image of its own; the one kept is the child's, which the panel
            // switches between on and off.
            pictures[i] = e.createObject("Icon", &button->transform())->addComponent<rl::Image>();
        }
        auto* settings = panel->addComponent<SettingPanel>();
        settings->SoundONIcon = &soundOn;
        settings->SoundOFFIcon = &soundOff;
        settings->MusicONIcon = &musicOn;
        settings->MusicOFFIcon = &musicOff;
        settings->VibrateONIcon = &vibrateOn;
        settings->VibrateOFFIcon = &vibrateOff;
        settings->SoundImage = pictures[0];
        settings->MusicImage = pictures[1];
        // Comes after the wiring, so a hidden panel is complete and can simply be activated later.
        panel->setActive(panelShown);

        e.createObject("Haptics")->addComponent<VibrationController>();
    }

    // Tests that must look at or change something between the load and its first frame call
    // loadSceneNow themselves.
    void load() {
        engine.loadSceneNow(0);
        run(1);
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.frame(kFrame);
    }
    // Needs a live Instance, so call it only after a load.
    SoundController& sound() { return *SoundController::Instance; }
    rl::AudioSource& music() { return *sound().backgraundmusic; }
    // Objects under the surviving controller other than its music source.
    int temporaries() { return sound().transform().childCount() - 1; }
    // Counts over all live behaviours, so a second controller shows up even when Instance points
    // at the first.
    int liveControllers() {
        int n = 0;
        for (rl::Behaviour* b : engine.liveBehaviours())
            n += dynamic_cast<SoundController*>(b) != nullptr;
        return n;
    }
    rl::Image& picture(const char* button) {
        return *engine.findObject(std::string("Canvas/SettingPanel/") + button + "/Icon")
                    ->getComponent<rl::Image>();
    }

    // The scene holds raw pointers to these clips. Being declared before the engine, they are
    // destroyed after it.
    std::unique_ptr<rl::AudioClip> tap = clipOf("Tap", 0.1f), coin = clipOf("Coin", 0.3f),
                                   eggHit = clipOf("EggHit", 0.5f),
                                   eggCarHit = clipOf("EggCarHit", 0.15f),
                                   unlock = clipOf("CarUnlock", 0.6f),
                                   reward = clipOf("Reward", 0.8f),
                                   musicMain = clipOf("MusicMain", 8.0f),
                                   musicTheme10 = clipOf("MusicTheme10", 8.0f);
    Icon soundOn{"SoundOn"}, soundOff{"SoundOff"}, musicOn{"MusicOn"}, musicOff{"MusicOff"},
        vibrateOn{"VibrateOn"}, vibrateOff{"VibrateOff"};
    bool panelShown = true;

    // One store per fixture: settings last through reloads within a test but not into the next
    // test.
    std::unique_ptr<rl::PrefStore> prefs = rl::PrefStore::inMemory();
    rl::Platform platform;
    rl::HeadlessHaptics* haptics = nullptr;
    rl::HeadlessMixer mixer;  // outlives the engine's objects
    rl::Engine engine;
    // Declared last and so destroyed first, while the engine and mixer it was built on still
    // exist.
    rl::AudioSystem audio{engine, mixer};
};

}  // namespace game::test
