#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetKinds.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Registry.h"

namespace rl {

void registerAudioTypes(TypeRegistry& r) {
    if (r.has(typeid(AudioSource))) return;  // once per registry
    if (!r.has(typeid(Component))) registerCoreTypes(r);

    r.add<AudioClip>("AudioClip");
    r.add<AudioSource, Component>("AudioSource")
        .property<const AudioClip*>(
            "clip", [](AudioSource& s) { return s.clip(); },
            [](AudioSource& s, const AudioClip* const& v) { s.setClip(v); })
        .property<float>(
            "volume", [](AudioSource& s) { return s.volume(); },
            [](AudioSource& s, const float& v) { s.setVolume(v); })
        .property<float>(
            "pitch", [](AudioSource& s) { return s.pitch(); },
            [](AudioSource& s, const float& v) { s.setPitch(v); })
        .property<bool>(
            "loop", [](AudioSource& s) { return s.loop(); },
            [](AudioSource& s, const bool& v) { s.setLoop(v); })
        .field("playOnAwake", &AudioSource::playOnAwake)
        // Writing true plays the clip from its start, false stops it.
        .property<bool>(
            "playing", [](AudioSource& s) { return s.isPlaying(); },
            [](AudioSource& s, const bool& v) { v ? s.play() : s.stop(); })
        .property<float>("time", [](AudioSource& s) { return s.time(); });

    registerAssetKind(
        "clip",
        [](const std::string& name, const nlohmann::json& d,
           std::string& error) -> std::unique_ptr<Asset> { return makeClip(name, d, error); });
}

}  // namespace rl
