/*
 * Registers itself and the mixer with the engine on construction, then advances the mixer as each
 * frame ends.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/Mixer.h"

namespace rl {

AudioSystem::AudioSystem(Engine& engine, Mixer& mixer) : engine_(engine), mixer_(mixer) {
    engine_.addSystem(this);
    engine_.provide<Mixer>(&mixer_);
}

AudioSystem::~AudioSystem() {
    engine_.removeSystem(this);
}

void AudioSystem::onFrameEnd() {
    mixer_.advance(engine_.time().unscaledDeltaTime());
}

}  // namespace rl
