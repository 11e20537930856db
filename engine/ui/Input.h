#pragma once
// What the game asks of the keyboard and the primary pointer. The UI system feeds it
// from the platform's events in step 1 of the frame, so every part of the frame sees the
// same state: held, pressed this frame, released this frame.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace rl {

// Keys the game reads; the windowed backend maps its key codes onto these.
enum class Key {
    Left,
    Right,
    Up,
    Down,
    Escape,  // also the Android back key
    Space,
    Enter,
    Count
};

// "Left", "Right", "Up", "Down", "Escape", "Space", "Enter".
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

class Input {
  public:
    bool getKey(Key key) const { return state(key).held; }
    bool getKeyDown(Key key) const { return state(key).pressed; }  // went down this frame
    bool getKeyUp(Key key) const { return state(key).released; }   // went up this frame

    // The primary pointer (a finger or the left mouse button).
    bool pointerHeld() const { return pointer_.held; }
    bool pointerPressed() const { return pointer_.pressed; }
    bool pointerReleased() const { return pointer_.released; }
    Vec2 pointerPosition() const { return pointerPosition_; }  // screen pixels from the top-left
    // Mouse wheel notches turned this frame: positive away from the player (up), negative
    // towards (down).
    float wheel() const { return wheel_; }

    // Fed by the UI system (or a test): start a frame, then apply its events in order.
    void beginFrame();
    void setKey(Key key, bool down);
    void setPointer(bool down, Vec2 position);
    void movePointer(Vec2 position) { pointerPosition_ = position; }
    void turnWheel(float notches) { wheel_ += notches; }

  private:
    struct State {
        bool held = false, pressed = false, released = false;
    };
    const State& state(Key key) const;

    std::array<State, static_cast<std::size_t>(Key::Count)> keys_{};
    State pointer_;
    Vec2 pointerPosition_;
    float wheel_ = 0;
};

// The running engine's input, or an idle one (nothing held) when no UI system runs.
Input& input();

}  // namespace rl
