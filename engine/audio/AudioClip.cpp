#include "engine/audio/AudioClip.h"

#include <map>
#include <mutex>

namespace rl {

AudioClip::AudioClip(std::string name, std::shared_ptr<const ClipSamples> samples)
    : Asset(std::move(name)),
      samples_(samples ? std::move(samples) : std::make_shared<const ClipSamples>()) {}

std::shared_ptr<const ClipSamples> recipeSamples(std::string_view recipe) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const ClipSamples>, std::less<>> made;
    std::lock_guard lock(mutex);
    if (auto it = made.find(recipe); it != made.end()) return it->second;
    std::optional<ClipSamples> samples = synthesizeSound(recipe);
    if (!samples) return nullptr;
    auto shared = std::make_shared<const ClipSamples>(std::move(*samples));
    made.emplace(std::string(recipe), shared);
    return shared;
}

std::unique_ptr<AudioClip> makeClip(const std::string& name, const nlohmann::json& description,
                                    std::string& error) {
    auto recipe = description.find("recipe");
    if (recipe == description.end() || !recipe->is_string()) {
        error = "'recipe' must be a string naming a sound recipe";
        return nullptr;
    }
    auto samples = recipeSamples(recipe->get<std::string>());
    if (!samples) {
        error = "'recipe' must be one of";
        for (std::string_view n : soundRecipeNames()) error += " " + std::string(n);
        return nullptr;
    }
    return std::make_unique<AudioClip>(name, std::move(samples));
}

}  // namespace rl
