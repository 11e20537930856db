/*
 * Feeds an InputSink from SDL events along three paths chosen in handle(): keyboard, gamepad and
 * pointer. Key presses from the keyboard and the pad meet in hold(), which merges them in held_
 * before the sink hears of them. Mouse, fingers and shoulder buttons compete for owner_, which a
 * press can claim only while it is None. setWindowGeometry() has to run before positions come out
 * in pixels, because the scales start at 1.
 */
#include "engine/window/InputRouter.h"

#include <SDL.h>

#include <optional>

namespace rl {

namespace {

// An empty result means the game has no use for the key, and handleKeyboard() then drops the
// event.
std::optional<Key> keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        default:
            return std::nullopt;
    }
}

std::optional<Key> padKeyOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::Escape;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Unless all four sides are positive the previous geometry stays, which also keeps the divisions
// away from zero. A 540 x 960 point window on a 1080 x 1920 screen gives a scale of 2, so a mouse
// x of 100 becomes 200.
void InputRouter::setWindowGeometry(Vec2 windowPoints, Vec2 screenPixels) {
    if (windowPoints.x > 0 && windowPoints.y > 0 && screenPixels.x > 0 && screenPixels.y > 0) {
        pointScale_ = {screenPixels.x / windowPoints.x, screenPixels.y / windowPoints.y};
        screen_ = screenPixels;
    }
}

Vec2 InputRouter::mousePixels(int x, int y) const {
    return {static_cast<float>(x) * pointScale_.x, static_cast<float>(y) * pointScale_.y};
}

// SDL gives finger positions as fractions of the window, so 0.5 across a 1080 pixel screen is 540
// and pointScale_ plays no part.
Vec2 InputRouter::fingerPixels(float x, float y) const {
    return {x * screen_.x, y * screen_.y};
}

// Flags in `commands` are set here and never cleared, so one object can gather a whole poll's
// events; `focus` keeps the latest change.
void InputRouter::handle(const SDL_Event& event, WindowCommands& commands) {
    switch (event.type) {
        case SDL_QUIT:
            commands.quit = true;
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) commands.resized = true;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) commands.quit = true;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                releaseAll();
                commands.focus = false;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) commands.focus = true;
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKeyboard(event, commands);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERDEVICEREMOVED:
            handlePad(event);
            return;
        default:
            handlePointer(event);
            return;
    }
}

void InputRouter::handleKeyboard(const SDL_Event& event, WindowCommands& commands) {
    // This comes before the F11 check, so holding F11 toggles fullscreen once.
    if (event.key.repeat) return;  // a held key is held, not pressed again
    const bool down = event.type == SDL_KEYDOWN;
    if (event.key.keysym.sym == SDLK_F11) {
        if (down) commands.toggleFullscreen = true;
        return;
    }
    if (std::optional<Key> key = keyOf(event.key.keysym.sym)) hold(*key, Keyboard, down);
}

void InputRouter::handlePad(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        // A pad unplugged mid-press never sends its releases.
        for (std::size_t k = 0; k < held_.size(); ++k) {
            // Only the pad's own bits are dropped, so an arrow also held on the keyboard stays
            // down.
            hold(static_cast<Key>(k), Pad, false);
            hold(static_cast<Key>(k), Stick, false);
        }
        // shoulder() ignores the call when the mouse, a finger or nobody owns the pointer, so a
        // press of theirs survives the unplugging.
        shoulder(owner_, false);
        return;
    }
    if (event.type == SDL_CONTROLLERAXISMOTION) {
        // The raw value is scaled by its positive limit: 16384 gives just over 0.5 and presses an
        // arrow, 16383 falls just short.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            stick(static_cast<float>(event.caxis.value) / 32767.0f);
        return;
    }
    const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
    const Uint8 button = event.cbutton.button;
    if (button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER)
        shoulder(Owner::LeftShoulder, down);
    else if (button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)
        shoulder(Owner::RightShoulder, down);
    else if (std::optional<Key> key = padKeyOf(button))
        hold(*key, Pad, down);
}

void InputRouter::handlePointer(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as mouse events; the finger events already carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            pointer_ = mousePixels(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN && owner_ == Owner::None) {
                owner_ = Owner::Mouse;
                sink_.pointerDown(pointer_);
            } else if (event.type == SDL_MOUSEBUTTONUP && owner_ == Owner::Mouse) {
                owner_ = Owner::None;
                sink_.pointerUp(pointer_);
            }
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            const float notches = static_cast<float>(event.wheel.y);
            // A flipped wheel reports its turn with the sign reversed; negating it restores the
            // sink's convention, so a flipped -1 arrives as 1.
            const bool flipped = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
            if (notches != 0) sink_.wheel(flipped ? -notches : notches);
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            // Motion with no button down still goes through, so the sink can follow a hovering
            // mouse, but not while a finger or shoulder button owns the pointer.
            if (owner_ != Owner::None && owner_ != Owner::Mouse) return;
            pointer_ = mousePixels(event.motion.x, event.motion.y);
            sink_.pointerMove(pointer_);
            return;
        case SDL_FINGERDOWN:
            if (owner_ != Owner::None) return;
            owner_ = Owner::Finger;
            // The id ties later motion and release to this finger; those of other fingers are
            // dropped.
            finger_ = event.tfinger.fingerId;
            pointer_ = fingerPixels(event.tfinger.x, event.tfinger.y);
            sink_.pointerDown(pointer_);
            return;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (owner_ != Owner::Finger || event.tfinger.fingerId != finger_) return;
            pointer_ = fingerPixels(event.tfinger.x, event.tfinger.y);
            if (event.type == SDL_FINGERMOTION) {
                sink_.pointerMove(pointer_);
            } else {
                owner_ = Owner::None;
                sink_.pointerUp(pointer_);
            }
            return;
        default:
            return;
    }
}

// The sink is told only when the key's set of sources changes between empty and not empty. With
// Keyboard (1) then Pad (2) pressed, the bits go 0, 1, 3 and send one keyDown; letting go in the
// same order gives 2, then 0, and one keyUp. Releasing a source that holds nothing is harmless.
void InputRouter::hold(Key key, Source source, bool down) {
    std::uint8_t& sources = held_[static_cast<std::size_t>(key)];
    const std::uint8_t before = sources;
    sources = down ? (sources | source) : (sources & ~source);
    if (before == 0 && sources != 0) sink_.keyDown(key);
    if (before != 0 && sources == 0) sink_.keyUp(key);
}

// Two thresholds stop a stick resting near one value from flickering: at 0.4 a held arrow stays
// held, but a released one is not pressed. Releases come before presses, so a jump from 0.8 to
// -0.6 in one event sends Right up, then Left down.
void InputRouter::stick(float value) {
    const bool left = held_[static_cast<std::size_t>(Key::Left)] & Stick;
    const bool right = held_[static_cast<std::size_t>(Key::Right)] & Stick;
    if (right && value < kStickRelease) hold(Key::Right, Stick, false);
    if (left && value > -kStickRelease) hold(Key::Left, Stick, false);
    if (!right && value >= kStickPress) hold(Key::Right, Stick, true);
    if (!left && value <= -kStickPress) hold(Key::Left, Stick, true);
}

void InputRouter::shoulder(Owner which, bool down) {
    if (which != Owner::LeftShoulder && which != Owner::RightShoulder) return;
    if (down && owner_ == Owner::None) {
        // Ownership is taken only when the sink accepts the press. After a refusal the pointer
        // stays free for others, and the button's release sends nothing.
        if (sink_.pressDrive(which == Owner::LeftShoulder ? DriveButton::Left : DriveButton::Right))
            owner_ = which;
    } else if (!down && owner_ == which) {
        owner_ = Owner::None;
        sink_.releaseDrive();
    }
}

// Clearing held_ and owner_ also means a release that does arrive later finds nothing held and is
// not sent twice. The pointer goes up at its last known position, as there is no event to give
// one.
void InputRouter::releaseAll() {
    for (std::size_t k = 0; k < held_.size(); ++k) {
        if (held_[k] != 0) sink_.keyUp(static_cast<Key>(k));
        held_[k] = 0;
    }
    if (owner_ == Owner::Mouse || owner_ == Owner::Finger) sink_.pointerUp(pointer_);
    if (owner_ == Owner::LeftShoulder || owner_ == Owner::RightShoulder) sink_.releaseDrive();
    owner_ = Owner::None;
}

}  // namespace rl
