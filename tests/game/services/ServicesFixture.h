#pragma once
// A game scene built in code on the headless platform, in-memory saved data and settings:
//   FireBaseCheck, GoogleAds, InternetConnectivityChecker   <- the surviving services
//   GDPR                                                     <- GDPRScript (when `withConsent`)
//   SoundController/Music                                    <- the music source (`withSound`)
//   GameManager <- FollowCamera, AdsButton (`withRunController`), with three coin flyers
//                  Coin0..2 that fly from CoinStart to CoinTarget in the reward burst
// Every platform answer arrives on the next frame's drain; frames last 0.02 s.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/CodeScene.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Settings.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioRegistration.h"
#include "game/audio/SoundController.h"
#include "game/coins/CoinAnim.h"
#include "game/flow/FollowCamera.h"
#include "game/services/FireBaseCheck.h"
#include "game/services/GDPRScript.h"
#include "game/services/GoogleAds.h"
#include "game/services/InternetConnectivityChecker.h"
#include "game/services/ServicesRegistration.h"
#include "tests/engine/audio/ClipFixture.h"

namespace game::test {

using rl::CodeScene;
using rl::test::clipOf;

class ServicesGame : public ::testing::Test {
  public:
    // A platform bundle without cloud services.
    void dropCloud() {
        bundle->platform.cloud.reset();
        net.cloud = nullptr;
    }

  protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        rl::log::setEcho(false);
        rl::log::reset();
        rl::registerCoreTypes(rl::registry());
        registerAudioBehaviours(rl::registry());
        registerServiceBehaviours(rl::registry());
        // A new app process: every class-wide field at its initial value.
        FireBaseCheck::instance = nullptr;
        FireBaseCheck::IsAdsOn = FireBaseCheck::IsGoogleAds = FireBaseCheck::IsHollow = false;
        GoogleAds::instance = nullptr;
        InternetConnectivityChecker::instent = nullptr;
        SoundController::Instance = nullptr;
        FollowCamera::instance = nullptr;
        FollowCamera::Retry = 0;
        FollowCamera::RetryAds = false;
        CoinAnim::unpaidReward = 0;

        bundle.emplace(rl::makeHeadlessPlatform(engine.mainThread()));
        net = bundle->headless;
        engine.provide<rl::Platform>(&bundle->platform);
        engine.provide<rl::PrefStore>(prefs.get());
        engine.provide<rl::Settings>(&settings);
        engine.addScene(0, std::make_shared<CodeScene>([this](rl::Engine& e) { build(e); }));
    }

    void build(rl::Engine& e) {
        e.createObject("FireBaseCheck")->addComponent<FireBaseCheck>();
        e.createObject("GoogleAds")->addComponent<GoogleAds>();
        e.createObject("InternetConnectivityChecker")->addComponent<InternetConnectivityChecker>();
        if (withConsent) e.createObject("GDPR")->addComponent<GDPRScript>();
        if (withSound) {
            rl::GameObject* sound = e.createObject("SoundController");
            auto* source =
                e.createObject("Music", &sound->transform())->addComponent<rl::AudioSource>();
            source->setLoop(true);
            auto* controller = sound->addComponent<SoundController>();
            controller->backgraundmusic = source;
            controller->BGSoundClips = {music.get(), music.get()};
        }
        if (withRunController) {
            rl::GameObject* manager = e.createObject("GameManager");
            rl::GameObject* button = e.createObject("AdsButton", &manager->transform());
            button->setActive(adsButtonShownByScene);
            auto* run = manager->addComponent<FollowCamera>();
            run->AdsButton = button;
            rl::GameObject* from = e.createObject("CoinStart", &manager->transform());
            rl::GameObject* to = e.createObject("CoinTarget", &manager->transform());
            to->transform().setPosition({3, 8, 0});
            for (int i = 0; i < 3; ++i) {
                rl::GameObject* coin = e.createObject("Coin" + std::to_string(i), &to->transform());
                auto* flyer = coin->addComponent<CoinAnim>();
                flyer->init_trans = &from->transform();
                flyer->target_trans = &to->transform();
                run->CoinsAnimation.push_back(flyer);
            }
        }
    }

    // App start: the first scene load.
    void start() { engine.loadSceneNow(0); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.frame(kFrame);
    }
    // Runs frames until `done` holds; false after `frames` frames.
    bool runUntil(const std::function<bool()>& done, int frames = 200) {
        for (int i = 0; i < frames && !done(); ++i) engine.frame(kFrame);
        return done();
    }
    GoogleAds& ads() { return *GoogleAds::instance; }
    rl::HeadlessAdNetwork& network() { return *net.ads; }
    rl::GameObject* adsButton() { return engine.findObject("GameManager/AdsButton"); }
    void setDocument(const char* json) {
        ASSERT_TRUE(net.cloud->setDocument(nlohmann::json::parse(json)));
    }

    bool withConsent = false;
    bool withSound = false;
    bool withRunController = true;
    bool adsButtonShownByScene = true;

    std::unique_ptr<rl::AudioClip> music = clipOf("Music", 4.0f);
    std::unique_ptr<rl::PrefStore> prefs = rl::PrefStore::inMemory();
    rl::Settings settings;
    rl::HeadlessMixer mixer;
    // The platform outlives the engine, so behaviours still reach it while the scene goes.
    std::optional<rl::HeadlessPlatform> bundle;
    rl::Engine engine;
    rl::AudioSystem audio{engine, mixer};
    rl::TweenSystem tweens{engine};
    rl::HeadlessServices net;
};

}  // namespace game::test
