#pragma once
// The game's only audio behaviour: the theme's music on `backgraundmusic`, the short
// effects on a source of its own, and the two sound settings ("SoundPref" for effects,
// "vol" for music). The controller of the first scene load survives every reload; the
// copies later loads bring along start their own music source and then destroy themselves.
//
// Scene: `backgraundmusic` on the controller's object or one of its children (so it
// survives with it), looping; `BGSoundClips` with at least two clips (entry 1 is theme
// 10's); the six effect clips.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rl {
class TypeRegistry;
}

namespace game {

class SoundController : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    static inline rl::Ref<SoundController> Instance;
    // The temporary effects source made last (read by nothing else).
    static inline rl::Ref<rl::AudioSource> tempSource;

    rl::Ref<rl::AudioSource> aSource;  // the effects source, added before the first frame
    rl::Ref<rl::AudioSource> backgraundmusic;
    std::vector<const rl::AudioClip*> BGSoundClips;
    const rl::AudioClip* ButtonTep = nullptr;
    const rl::AudioClip* CoinCollect = nullptr;
    const rl::AudioClip* EggHit = nullptr;
    const rl::AudioClip* EggCarHit = nullptr;
    const rl::AudioClip* CarUnlock = nullptr;
    const rl::AudioClip* reword = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnButtonTap();
    void OnCoinCollect();
    void OnEggHit();
    void OnEggCarHit();
    void OnCarUnlock();
    void OnReword();

    // The music toggle of the settings panel: flips "vol" and sets the volume at once.
    void OnBackMusic();
    // Effects on/off in one control, for a scene that wants it; nothing in the game calls it.
    void OnGameSound();

    void playClip(const rl::AudioClip* clip, float volume, float jumpPich);
};

}  // namespace game
