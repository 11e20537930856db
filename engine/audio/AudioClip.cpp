/*
 * Turns recipe names into shared sample data, each synthesized at most once through a process-wide
 * map of futures guarded by a mutex. A clip holds such a future, so makeClip returns without
 * waiting, and the first shared() call waits for the result or does the synthesis itself.
 * prepareSounds runs the same futures on a worker ahead of time, and releaseSamples empties a
 * finished entry's samples but leaves the entry in the map.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/Registry.h"

namespace rl {

namespace {
using Samples = AudioClip::Samples;

std::shared_future<Samples> ready(Samples samples) {
    std::promise<Samples> made;
    made.set_value(std::move(samples));
    return made.get_future().share();
}

// Each recipe's samples. They are made as modifiable objects, though handed out as const,
// so that releaseSamples may let them go.
struct Recipes {
    std::mutex mutex;
    std::map<std::string, std::shared_future<Samples>, std::less<>> made;
};
Recipes& recipeCache() {
    static Recipes all;
    return all;
}

// Every recipe is made once per process: the first to ask makes it, whoever asks meanwhile
// waits for that one result.
std::shared_future<Samples> made(std::string_view recipe) {
    Recipes& all = recipeCache();
    std::lock_guard lock(all.mutex);
    if (auto it = all.made.find(recipe); it != all.made.end()) return it->second;
    // Deferred, so nothing is synthesized while the lock is held: the work runs on whichever
    // thread first waits for the result, be it the prepareSounds worker or a caller that got there
    // before it.
    auto made = std::async(std::launch::deferred, [name = std::string(recipe)]() -> Samples {
                    std::optional<ClipSamples> samples = synthesizeSound(name);
                    return samples ? std::make_shared<ClipSamples>(std::move(*samples)) : nullptr;
                }).share();
    all.made.emplace(std::string(recipe), made);
    return made;
}
}  // namespace

AudioClip::AudioClip(std::string name, Samples samples)
    : AudioClip(std::move(name), ready(std::move(samples))) {}

AudioClip::AudioClip(std::string name, std::shared_future<Samples> samples)
    : Asset(std::move(name)), samples_(std::move(samples)) {}

const AudioClip::Samples& AudioClip::shared() const {
    static const Samples none = std::make_shared<const ClipSamples>();
    const Samples& made = samples_.get();
    // A null result becomes the empty clip, so length() and samples() can dereference without a
    // check.
    return made ? made : none;
}

std::shared_ptr<const ClipSamples> recipeSamples(std::string_view recipe) {
    return made(recipe).get();
}

void releaseSamples(const ClipSamples& samples) {
    Recipes& all = recipeCache();
    std::lock_guard lock(all.mutex);
    // A zero wait gives deferred or timeout for a recipe not made yet, so get() neither blocks nor
    // starts a synthesis under the lock.
    for (auto& [name, making] : all.made)
        if (making.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
            making.get().get() == &samples) {
            std::vector<std::int16_t>().swap(const_cast<ClipSamples&>(samples).samples);
            return;
        }
}

std::future<void> prepareSounds() {
    return std::async(std::launch::async, [] {
        // The long music loops first: they take most of the time.
        const auto& names = soundRecipeNames();
        for (auto it = names.rbegin(); it != names.rend(); ++it) made(*it).wait();
    });
}

std::unique_ptr<AudioClip> makeClip(const std::string& name, const nlohmann::json& description,
                                    std::string& error) {
    auto recipe = description.find("recipe");
    if (recipe == description.end() || !recipe->is_string()) {
        error = "'recipe' must be a string naming a sound recipe";
        return nullptr;
    }
    const auto& names = soundRecipeNames();
    const std::string wanted = recipe->get<std::string>();
    // Checked before made(), which accepts any name and would yield nullptr only once the future
    // runs, too late to fill error.
    if (std::find(names.begin(), names.end(), wanted) == names.end()) {
        error = "'recipe' must be one of";
        for (std::string_view n : names) error += " " + std::string(n);
        return nullptr;
    }
    return std::make_unique<AudioClip>(name, made(wanted));
}

void AudioClip::bind(TypeRegistry& r) {
    r.add<AudioClip>("AudioClip");
}

}  // namespace rl
