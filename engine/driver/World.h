#pragma once
// What the driver's expressions and commands can reach: the engine, the saved data, the
// headless platform services and the optional probes of modules that may be missing.
// A missing piece makes the expressions that need it answer "not available".
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace rl {
class Asset;
class Engine;
class PrefStore;
struct HeadlessServices;
}  // namespace rl

namespace rl::driver {

// What the sound module reports of the effects it played (audio.*).
class AudioProbe {
  public:
    virtual ~AudioProbe() = default;
    virtual int plays() const = 0;                       // effect plays so far
    virtual int plays(std::string_view clip) const = 0;  // plays of one clip
    // The last effect play as [clip, volume, pitch]; empty before the first.
    virtual Value last() const = 0;
};

struct World {
    Engine* engine = nullptr;
    PrefStore* prefs = nullptr;
    const HeadlessServices* platform = nullptr;
    const AudioProbe* audio = nullptr;
    // The scene's assets by name, for `set` on an asset field.
    std::function<const Asset*(std::string_view name)> findAsset;
};

}  // namespace rl::driver
