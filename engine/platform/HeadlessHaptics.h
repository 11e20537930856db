/*
 * Keeps one counter per haptic kind, indexed by the enum's value.
 */
#pragma once
// Haptics without a device: counts the patterns played.
#include <array>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"

namespace rl {

class HeadlessHaptics final : public Haptics {
  public:
    void play(HapticKind kind) override {
        auto index = static_cast<std::size_t>(kind);
        // The array has places 0 to 2: another value is logged and left uncounted here, while
        // count() throws for it through at().
        if (index >= counts_.size()) {
            log::error("Haptics: unknown feedback kind");
            return;
        }
        ++counts_[index];
    }

    // haptics.count("light"|"warning"|"failure")
    int count(HapticKind kind) const { return counts_.at(static_cast<std::size_t>(kind)); }

  private:
    std::array<int, 3> counts_{};
};

}  // namespace rl
