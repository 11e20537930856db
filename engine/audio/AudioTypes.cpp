/*
 * Makes the audio classes and the clip asset kind known to the scene loader, doing nothing when
 * the registry already has AudioSource.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetKinds.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Registry.h"

namespace rl {

void registerAudioTypes(TypeRegistry& r) {
    if (r.has(typeid(AudioSource))) return;  // once per registry
    // AudioSource is registered with Component as its base, so that comes first.
    if (!r.has(typeid(Component))) registerCoreTypes(r);

    bindClasses<AudioClip, AudioSource>(r);

    registerAssetKind(
        "clip",
        [](const std::string& name, const nlohmann::json& d, const AssetLookup&,
           std::string& error) -> std::unique_ptr<Asset> { return makeClip(name, d, error); });
}

}  // namespace rl
