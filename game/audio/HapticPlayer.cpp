/*
 * Forwards three named operations to the platform's haptics, each with its own fixed kind of
 * feedback.
 */
#include "game/audio/HapticPlayer.h"

#include "engine/core/Registry.h"
#include "game/GameServices.h"
#include "game/flow/Keys.h"

namespace game {

namespace {
void play(rl::HapticKind kind) {
    // The service is looked up on each call, and without one the request is silently dropped.
    if (rl::Haptics* h = haptics()) h->play(kind);
}
}  // namespace

void HapticPlayer::LightImpact() {
    play(rl::HapticKind::Light);
}
void HapticPlayer::Warning() {
    play(rl::HapticKind::Warning);
}
void HapticPlayer::Failure() {
    play(rl::HapticKind::Failure);
}

void HapticPlayer::bind(rl::TypeRegistry& r) {
    // The strings are the names the operations are found by, separate from the C++ names.
    r.add<HapticPlayer, rl::Component>("HapticPlayer")
        .operation("LightImpact", &HapticPlayer::LightImpact)
        .operation("Warning", &HapticPlayer::Warning)
        .operation("Failure", &HapticPlayer::Failure);
}

}  // namespace game
