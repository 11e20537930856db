#include "engine/platform/SdlHaptics.h"

#include <SDL.h>

#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace rl {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER;

struct Pulse {
    Uint16 low;   // low-frequency (large) motor strength, 0..65535
    Uint16 high;  // high-frequency (small) motor strength, 0..65535
    Uint32 ms;    // duration, milliseconds
};

constexpr Pulse kLight{0x1800, 0x5000, 45};
constexpr Pulse kWarning{0x7000, 0x7000, 90};
constexpr Uint32 kWarningGapMs = 170;  // from the start of the first pulse to the second
constexpr Pulse kFailure{0xC000, 0x9000, 450};

// The second warning pulse, on SDL's timer thread. It finds the controller again by its
// id under SDL's joystick lock, so a controller closed meanwhile is simply not there.
Uint32 secondPulse(Uint32, void* param) {
    auto id = static_cast<SDL_JoystickID>(reinterpret_cast<std::intptr_t>(param));
    SDL_LockJoysticks();
    if (SDL_GameController* c = SDL_GameControllerFromInstanceID(id))
        SDL_GameControllerRumble(c, kWarning.low, kWarning.high, kWarning.ms);
    SDL_UnlockJoysticks();
    return 0;  // once
}

}  // namespace

struct SdlHaptics::State {
    bool tried = false;  // to start SDL's game controller support
    bool ready = false;
    SDL_GameController* controller = nullptr;
    SDL_TimerID pending = 0;  // the latest second warning pulse (earlier ones have fired)

    // The open controller, or the first one connected now; nullptr when there is none.
    SDL_GameController* find() {
        SDL_GameControllerUpdate();  // also notices controllers plugged in or out
        if (controller && !SDL_GameControllerGetAttached(controller)) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
        for (int i = 0; !controller && i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
        return controller;
    }
};

SdlHaptics::SdlHaptics() : state_(std::make_unique<State>()) {}

bool SdlHaptics::start() {
    if (state_->tried) return state_->ready;
    state_->tried = true;
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        log::error(std::string("Haptics: no game controller support (") + SDL_GetError() + ")");
        return false;
    }
    // Nobody reads controller events; we ask for the state ourselves in find().
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
    state_->ready = true;
    return true;
}

SdlHaptics::~SdlHaptics() {
    if (!state_->ready) return;
    if (state_->pending) SDL_RemoveTimer(state_->pending);
    if (state_->controller) SDL_GameControllerClose(state_->controller);
    SDL_QuitSubSystem(kSubsystems);
}

bool SdlHaptics::hasController() const {
    return state_->controller != nullptr;
}

void SdlHaptics::play(HapticKind kind) {
    if (!start()) return;
    SDL_GameController* c = state_->find();
    if (!c) return;
    // A controller without rumble answers with an error; there is nothing else to do.
    switch (kind) {
        case HapticKind::Light:
            SDL_GameControllerRumble(c, kLight.low, kLight.high, kLight.ms);
            break;
        case HapticKind::Warning: {
            SDL_GameControllerRumble(c, kWarning.low, kWarning.high, kWarning.ms);
            SDL_Joystick* stick = SDL_GameControllerGetJoystick(c);
            auto id = static_cast<std::intptr_t>(SDL_JoystickInstanceID(stick));
            state_->pending = SDL_AddTimer(kWarningGapMs, secondPulse, reinterpret_cast<void*>(id));
            break;
        }
        case HapticKind::Failure:
            SDL_GameControllerRumble(c, kFailure.low, kFailure.high, kFailure.ms);
            break;
    }
}

}  // namespace rl
