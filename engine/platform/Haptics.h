#pragma once
// Haptic feedback: the device maps each kind to its own vibration pattern.
#include <optional>
#include <string_view>

namespace rl {

enum class HapticKind {
    Light,    // a light tap (a coin picked up)
    Warning,  // a warning pattern (the car hits the screen-edge wall)
    Failure,  // a failure pattern (the egg breaks)
};

// "light", "warning", "failure".
std::string_view hapticKindName(HapticKind kind);
std::optional<HapticKind> hapticKindFromName(std::string_view name);

class Haptics {
  public:
    virtual ~Haptics() = default;
    // Starts the pattern and returns at once; the pattern plays on the device afterwards.
    virtual void play(HapticKind kind) = 0;
};

}  // namespace rl
