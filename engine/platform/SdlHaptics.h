#pragma once
// Haptics on the desktop: the rumble of a connected game controller. A light tap is a short
// soft pulse, a warning two firm pulses, a failure one long strong pulse. Without a
// controller nothing happens. Controllers are looked for at every play, so one plugged in
// while the game runs is used from the next pattern on.
#include <memory>

#include "engine/platform/Haptics.h"

namespace rl {

class SdlHaptics final : public Haptics {
  public:
    // SDL's game controller support (no window needed) starts at the first play, so a
    // window's video may still be starting on a worker meanwhile; when it fails, one
    // error-log line, and play() does nothing.
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void play(HapticKind kind) override;
    // A controller was found at the last play.
    bool hasController() const;

  private:
    bool start();  // SDL's game controller support, started on the first call
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace rl
