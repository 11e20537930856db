#include "game/audio/SoundController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/GameServices.h"
#include "game/flow/Keys.h"

namespace game {

namespace {
constexpr float kMusicVolume = 0.5f;   // the music's volume while it is on
constexpr int kSecondMusicTheme = 10;  // the theme with its own music, entry 1
}  // namespace

void SoundController::Awake() {
    // The music is chosen and started before the singleton test, so a copy made by a later
    // load starts its own source too before it goes; the survivor's music plays on.
    std::size_t entry = prefs().getInt(keys::kLiveBack) == kSecondMusicTheme ? 1 : 0;
    if (backgraundmusic && entry < BGSoundClips.size()) {
        backgraundmusic->setClip(BGSoundClips[entry]);
        backgraundmusic->play();
    } else {
        rl::log::error("SoundController: the scene gives no music source or too few music clips");
    }

    if (Instance) {
        engine().destroy(&gameObject());
        return;
    }
    engine().dontDestroyOnLoad(&gameObject());
    Instance = this;
}

void SoundController::Start() {
    aSource = gameObject().addComponent<rl::AudioSource>();
    aSource->playOnAwake = false;
    aSource->setLoop(false);
}

void SoundController::Update() {
    if (prefs().getInt(keys::kAdOpen) != 0) return;  // the ad manager holds the music meanwhile
    if (backgraundmusic)
        backgraundmusic->setVolume(prefs().getFloat(keys::kMusicOff) == 0.0f ? kMusicVolume : 0.0f);
}

void SoundController::OnButtonTap() {
    playClip(ButtonTep, 1, 1);
}
void SoundController::OnCoinCollect() {
    playClip(CoinCollect, 1, 1);
}
void SoundController::OnEggHit() {
    playClip(EggHit, 1, 1);
}
void SoundController::OnEggCarHit() {
    playClip(EggCarHit, 0.2f, 0.8f);
}
void SoundController::OnCarUnlock() {
    playClip(CarUnlock, 1, 1);
}
void SoundController::OnReword() {
    playClip(reword, 1, 1);
}

void SoundController::OnBackMusic() {
    bool musicWasOn = prefs().getFloat(keys::kMusicOff) == 0.0f;
    prefs().setFloat(keys::kMusicOff, musicWasOn ? 1.0f : 0.0f);
    if (backgraundmusic) backgraundmusic->setVolume(musicWasOn ? 0.0f : kMusicVolume);
}

// One switch for all of the game's sound: it flips the effects and sets the music to
// match, so "vol" is written 1.0 (music off) when the effects go off and 0.0 (music on)
// when they come back. The music volume follows on the next frame by the per-frame rule.
void SoundController::OnGameSound() {
    bool effectsWereOn = prefs().getInt(keys::kSoundOff) == 0;
    prefs().setInt(keys::kSoundOff, effectsWereOn ? 1 : 0);
    prefs().setFloat(keys::kMusicOff, effectsWereOn ? 1.0f : 0.0f);
}

void SoundController::playClip(const rl::AudioClip* clip, float volume, float jumpPich) {
    if (prefs().getInt(keys::kSoundOff) != 0) return;
    if (!aSource) return;  // before the first frame there is no effects source yet
    if (aSource->isPlaying()) {
        // The effects source is busy: this sound gets a source of its own, which goes
        // after the clip's length at pitch 1 (a lower pitch loses the end of the sound).
        rl::GameObject* holder = engine().createObject("TempSound", &transform());
        rl::AudioSource* source = holder->addComponent<rl::AudioSource>();
        tempSource = source;
        source->playOnAwake = false;
        source->setLoop(false);
        source->setVolume(volume);
        source->setClip(clip);
        source->setPitch(jumpPich);
        source->play();
        engine().destroy(holder, clip ? clip->length() : 0.0f);
        return;
    }
    aSource->setPitch(jumpPich);
    aSource->setClip(clip);
    aSource->setVolume(volume);
    aSource->play();
}

void SoundController::bind(rl::TypeRegistry& r) {
    using S = SoundController;
    r.add<S, rl::Behaviour>("SoundController")
        .instance("Instance", &S::Instance)
        .classField("tempSource", &S::tempSource)
        .field("aSource", &S::aSource)
        .field("backgraundmusic", &S::backgraundmusic)
        .field("BGSoundClips", &S::BGSoundClips)
        .field("ButtonTep", &S::ButtonTep)
        .field("CoinCollect", &S::CoinCollect)
        .field("EggHit", &S::EggHit)
        .field("EggCarHit", &S::EggCarHit)
        .field("CarUnlock", &S::CarUnlock)
        .field("reword", &S::reword)
        .operation("OnButtonTap", &S::OnButtonTap)
        .operation("OnCoinCollect", &S::OnCoinCollect)
        .operation("OnEggHit", &S::OnEggHit)
        .operation("OnEggCarHit", &S::OnEggCarHit)
        .operation("OnCarUnlock", &S::OnCarUnlock)
        .operation("OnReword", &S::OnReword)
        .operation("OnBackMusic", &S::OnBackMusic)
        .operation("OnGameSound", &S::OnGameSound);
}

}  // namespace game
