#include "engine/audio/OpenALMixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace rl {

struct OpenALMixer::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

// The device and its context, made current for the whole process (OpenAL's current
// context is not the thread's own); nullptr when either cannot be had.
std::unique_ptr<OpenALMixer::Device> OpenALMixer::openDevice(const std::string& name) {
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (context && alcMakeContextCurrent(context))
        return std::make_unique<OpenALMixer::Device>(OpenALMixer::Device{device, context});
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    return nullptr;
}

OpenALMixer::OpenALMixer(const char* deviceName, std::launch launch)
    : deviceName_(deviceName ? deviceName : ""),
      opening_(launch, [name = deviceName_] { return openDevice(name); }) {}

bool OpenALMixer::ready(bool wait) {
    if (!opening_.valid()) return device_ != nullptr;
    if (!wait && !opening_.finished()) return false;
    device_ = opening_.take();
    if (!device_) {
        log::error(std::string("Audio: no sound device could be opened") +
                   (deviceName_.empty() ? std::string() : " (" + deviceName_ + ")") +
                   "; the game plays on without sound");
        return false;
    }
    forEachVoice([this](Voice voice, const VoiceSettings& settings, bool playing, double position) {
        deviceCreate(voice);
        deviceConfigure(voice, settings);
        if (!playing) return;
        devicePlay(voice);
        if (ALuint id = source(voice)) alSourcef(id, AL_SEC_OFFSET, static_cast<ALfloat>(position));
    });
    return true;
}

bool OpenALMixer::hasDevice() {
    return ready(true);
}

bool OpenALMixer::soundingOnDevice(Voice voice) const {
    ALuint id = source(voice);
    if (!device_ || !id) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenALMixer::devicePoll() {
    ready(false);
}

OpenALMixer::~OpenALMixer() {
    if (opening_.valid()) device_ = opening_.take();
    if (!device_) return;
    // Sources first: a buffer still attached to a source cannot be deleted.
    for (auto& [voice, id] : sources_) alDeleteSources(1, &id);
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(device_->context);
    alcCloseDevice(device_->device);
}

unsigned OpenALMixer::source(Voice voice) const {
    auto it = sources_.find(voice);
    return it == sources_.end() ? 0 : it->second;
}

unsigned OpenALMixer::buffer(const std::shared_ptr<const ClipSamples>& samples) {
    if (auto it = buffers_.find(samples.get()); it != buffers_.end()) return it->second.id;
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() == AL_NO_ERROR && !samples->samples.empty()) {
        alBufferData(id, AL_FORMAT_MONO16, samples->samples.data(),
                     static_cast<ALsizei>(samples->samples.size() * sizeof(std::int16_t)),
                     samples->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            id = 0;
        } else {
            releaseSamples(*samples);  // the buffer holds them now
        }
    } else {
        id = 0;
    }
    // Remembered either way, so a clip that cannot be uploaded is not retried every play.
    buffers_.emplace(samples.get(), Buffer{samples, id});
    return id;
}

void OpenALMixer::deviceCreate(Voice voice) {
    if (!ready(false)) return;
    ALuint id = 0;
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        // OpenAL Soft offers a few hundred sources; past that, voices play silently.
        if (!sourcesFailedReported_)
            log::error("Audio: out of sound sources; some sounds are silent");
        sourcesFailedReported_ = true;
        return;
    }
    // Relative to the listener at its position: every sound plays centred, unattenuated.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    sources_[voice] = id;
}

void OpenALMixer::deviceRelease(Voice voice) {
    auto it = sources_.find(voice);
    if (it == sources_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    sources_.erase(it);
}

void OpenALMixer::deviceConfigure(Voice voice, const VoiceSettings& settings) {
    ALuint id = source(voice);
    if (!id) return;
    ALint buffer = 0;
    alGetSourcei(id, AL_BUFFER, &buffer);
    ALuint wanted = settings.clip ? this->buffer(settings.clip->shared()) : 0;
    if (static_cast<ALuint>(buffer) != wanted) {
        alSourceStop(id);  // a buffer changes only on a stopped source
        alSourcei(id, AL_BUFFER, static_cast<ALint>(wanted));
    }
    alSourcef(id, AL_GAIN, settings.volume);
    alSourcef(id, AL_PITCH, settings.pitch);
    alSourcei(id, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

void OpenALMixer::devicePlay(Voice voice) {
    if (ALuint id = source(voice)) alSourcePlay(id);  // from the start, also when playing
}

void OpenALMixer::deviceStop(Voice voice) {
    if (ALuint id = source(voice)) alSourceStop(id);
}

}  // namespace rl
