#pragma once
// Turns the window's SDL events into the game's input: the mouse and the fingers drive
// the one primary pointer, the keyboard and a gamepad's d-pad and left stick the arrow
// keys, Escape (and a gamepad's B or Back button) the back key, and a gamepad's shoulder
// buttons press the on-screen drive buttons. Window-level events (quit, resize, F11)
// come back as commands for the window to carry out.
//
// The pointer has one owner at a time: whichever of the mouse, a finger or a shoulder
// button pressed first keeps it until it lets go, and the others are ignored meanwhile,
// so two hands never fight over one pointer.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/ui/Input.h"

union SDL_Event;

namespace rl {

enum class DriveButton { Left, Right };

// Where routed input goes; UISystem in the game, a recorder in tests. Positions are
// screen pixels from the top-left.
class InputSink {
  public:
    virtual ~InputSink() = default;
    virtual void pointerDown(Vec2 position) = 0;
    virtual void pointerMove(Vec2 position) = 0;
    virtual void pointerUp(Vec2 position) = 0;
    virtual void keyDown(Key key) = 0;
    virtual void keyUp(Key key) = 0;
    // The mouse wheel turned by `notches` (positive away from the player).
    virtual void wheel(float /*notches*/) {}
    // Presses the on-screen drive button; false when it is not there to be pressed.
    virtual bool pressDrive(DriveButton button) = 0;
    // Lets the pressed drive button go (wherever the pointer is by now).
    virtual void releaseDrive() = 0;
};

// What the window has to do after the events of one poll.
struct WindowCommands {
    bool quit = false;              // the window was closed (or the process asked to end)
    bool toggleFullscreen = false;  // F11
    bool resized = false;           // the drawable size may have changed
    // The window lost the player's attention (false: in the background or minimised) or
    // got it back (true); none when neither happened.
    std::optional<bool> focus;
};

class InputRouter {
  public:
    // Stick deflection (0..1) that presses an arrow, and the one below which it lets go.
    static constexpr float kStickPress = 0.5f;
    static constexpr float kStickRelease = 0.3f;

    explicit InputRouter(InputSink& sink) : sink_(sink) {}

    // The window in points and the screen in pixels (they differ on high-density
    // displays); mouse positions are scaled from one to the other, finger positions are
    // fractions of the window.
    void setWindowGeometry(Vec2 windowPoints, Vec2 screenPixels);

    // Routes one event; window-level ones set `commands`.
    void handle(const SDL_Event& event, WindowCommands& commands);
    // Lets go of everything held: every key up, the pointer up (the window lost focus,
    // so no release would ever arrive).
    void releaseAll();

  private:
    enum class Owner { None, Mouse, Finger, LeftShoulder, RightShoulder };
    // Each held key remembers which sources hold it; it goes up when the last one lets go.
    enum Source : std::uint8_t {
        Keyboard = 1,
        Pad = 2,    // d-pad or a pad button
        Stick = 4,  // the left stick
    };

    void hold(Key key, Source source, bool down);
    void stick(float value);  // left stick x, -1..1
    void shoulder(Owner which, bool down);
    void handleKeyboard(const SDL_Event& event, WindowCommands& commands);
    void handlePad(const SDL_Event& event);
    void handlePointer(const SDL_Event& event);
    Vec2 mousePixels(int x, int y) const;
    Vec2 fingerPixels(float x, float y) const;

    InputSink& sink_;
    std::array<std::uint8_t, static_cast<std::size_t>(Key::Count)> held_{};
    Owner owner_ = Owner::None;
    std::int64_t finger_ = 0;  // the finger that owns the pointer
    Vec2 pointer_;             // where the pointer last was, pixels
    Vec2 pointScale_{1, 1};    // pixels per window point
    Vec2 screen_{1, 1};        // pixels
};

}  // namespace rl
