/*
 * Feeds hand-made SDL events to the input router and checks what comes out on its two sides: calls
 * on a sink for the game, and flags in a command struct for the window. A recording sink turns
 * calls into short strings, so a test compares a whole sequence, order included, and an unexpected
 * extra call fails it too. The small builders make the events, the table of cases covers pointer,
 * keys, stick and shoulders, and the single tests cover the wheel, a missing drive button and the
 * window commands.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/window/InputRouter.h"

namespace rl::test {
namespace {

// Notes every call as a short line: "down 20,40", "key+ Right", "drive Left", "release".
class Recorder final : public InputSink {
  public:
    std::vector<std::string> calls;
    // The answer pressDrive gives. False plays a drive button that is not on screen, and the
    // router must then neither hold the pointer for it nor send a release later.
    bool driveAvailable = true;

    void pointerDown(Vec2 p) override { calls.push_back("down " + at(p)); }
    void pointerMove(Vec2 p) override { calls.push_back("move " + at(p)); }
    void pointerUp(Vec2 p) override { calls.push_back("up " + at(p)); }
    void keyDown(Key key) override { calls.push_back("key+ " + std::string(keyName(key))); }
    void keyUp(Key key) override { calls.push_back("key- " + std::string(keyName(key))); }
    bool pressDrive(DriveButton b) override {
        calls.push_back(std::string("drive ") + (b == DriveButton::Left ? "Left" : "Right") +
                        (driveAvailable ? "" : " (not there)"));
        return driveAvailable;
    }
    void releaseDrive() override { calls.push_back("release"); }
    void wheel(float notches) override {
        calls.push_back("wheel " + std::to_string(static_cast<int>(notches)));
    }

  private:
    // Drops the fraction, so expected strings hold whole pixels.
    static std::string at(Vec2 p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
};

// SDL_Event is a union and motion and button events lay out their fields differently, so the
// position has to be written through the member that fits the type. A motion event ignores the
// button argument.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}
// SDL gives touches as fractions of the window, from 0 to 1. On the 1080 x 1920 screen of the
// cases, (0.5, 0.25) becomes 540,480.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// SDL marks the repeats of a held key with this flag. They must not become new presses: in the
// arrow case Right goes down, repeats and comes up, and the sink sees one press and one release.
SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// The D-pad shares its keys with the keyboard. A key goes up when its last holder lets go: with
// Right held on both, letting go of the keyboard sends nothing and letting go of the pad sends the
// release.
SDL_Event pad(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}
SDL_Event stick(float x, SDL_GameControllerAxis axis = SDL_CONTROLLER_AXIS_LEFTX) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(x * 32767);
    return e;
}
// Losing focus must release what is held, since the real releases may go to another window. The
// pointer goes up at its last place, 20,20 for a mouse at 10,10, and the late key and mouse
// releases then add no calls.
SDL_Event window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}
// For events that need nothing but their type, such as quit or an unplugged controller. Unplugging
// releases what the pad alone held: Right stays down in that case because the keyboard still holds
// it.
SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

constexpr Uint32 kDown = SDL_MOUSEBUTTONDOWN, kUp = SDL_MOUSEBUTTONUP, kMove = SDL_MOUSEMOTION;
constexpr Uint32 kKeyDown = SDL_KEYDOWN, kKeyUp = SDL_KEYUP;
constexpr Uint32 kPadDown = SDL_CONTROLLERBUTTONDOWN, kPadUp = SDL_CONTROLLERBUTTONUP;

// The name becomes part of the test's name in GoogleTest, so it must be unique and made of
// letters, digits and underscores.
struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<std::string> calls;
};

// A 540 x 960 point window drawing 1080 x 1920 pixels: mouse points double, fingers are
// fractions of the screen.
class InputRouterTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override { router.setWindowGeometry({540, 960}, {1080, 1920}); }
    Recorder sink;
    InputRouter router{sink};
};

// One router takes all events of a case, so what earlier events hold decides what later ones do.
TEST_P(InputRouterTest, RoutesEventsToThePointerKeysAndDriveButtons) {
    WindowCommands commands;
    for (const SDL_Event& e : GetParam().events) router.handle(e, commands);
    EXPECT_EQ(sink.calls, GetParam().calls);
    EXPECT_FALSE(commands.quit);
}

// The shoulders and the pointer share one hold, and the first to press keeps it. While the right
// shoulder is down, a mouse press and the left shoulder are both dropped, together with their
// releases; once it is up, the left one works. A mouse held first shuts out a shoulder in the same
// way.
const SDL_GameControllerButton kL = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
const SDL_GameControllerButton kR = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;

// In the two-finger case finger 1 owns the pointer from 108,192 until it lifts at 216,192. Finger
// 2 and the mouse are dropped meanwhile, their releases too, and the mouse press after that gets
// through as 2,2.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputRouterTest,
    ::testing::Values(
        Case{"MouseInWindowPointsBecomesScreenPixels",
             {mouse(kMove, 10, 20), mouse(kDown, 100, 200), mouse(kMove, 110, 200),
              mouse(kUp, 120, 210)},
             {"move 20,40", "down 200,400", "move 220,400", "up 240,420"}},
        Case{"OnlyTheLeftButtonPresses",
             {mouse(kDown, 5, 5, SDL_BUTTON_RIGHT), mouse(kUp, 5, 5, SDL_BUTTON_RIGHT)},
             {}},
        Case{"TouchesPosingAsTheMouseAreIgnored",
             {mouse(kDown, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
              mouse(kMove, 6, 6, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
              mouse(kUp, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
             {}},
        Case{"AFingerIsThePointerInScreenPixels",
             {finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
              finger(SDL_FINGERUP, 7, 0.75f, 0.5f)},
             {"down 540,480", "move 540,960", "up 810,960"}},
        Case{"ASecondFingerAndTheMouseWaitForTheFirstFinger",
             {finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
              mouse(kDown, 1, 1), mouse(kMove, 2, 2), finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f),
              finger(SDL_FINGERUP, 2, 0.8f, 0.8f), mouse(kUp, 1, 1),
              finger(SDL_FINGERUP, 1, 0.2f, 0.1f), mouse(kDown, 1, 1)},
             {"down 108,192", "up 216,192", "down 2,2"}},
        Case{"ArrowsEscapeAndTheBackKeyHeldAndLetGo",
             {key(kKeyDown, SDLK_RIGHT), key(kKeyDown, SDLK_RIGHT, true), key(kKeyUp, SDLK_RIGHT),
              key(kKeyDown, SDLK_LEFT), key(kKeyUp, SDLK_LEFT), key(kKeyDown, SDLK_ESCAPE),
              key(kKeyUp, SDLK_ESCAPE), key(kKeyDown, SDLK_AC_BACK), key(kKeyDown, SDLK_a)},
             {"key+ Right", "key- Right", "key+ Left", "key- Left", "key+ Escape", "key- Escape",
              "key+ Escape"}},
        Case{"F11IsForTheWindowNotTheGame", {key(kKeyDown, SDLK_F11), key(kKeyUp, SDLK_F11)}, {}},
        Case{"KeyboardAndDPadHoldOneKeyTogether",
             {key(kKeyDown, SDLK_RIGHT), pad(kPadDown, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
              key(kKeyUp, SDLK_RIGHT), pad(kPadUp, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
              pad(kPadDown, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
              pad(kPadUp, SDL_CONTROLLER_BUTTON_DPAD_LEFT), pad(kPadDown, SDL_CONTROLLER_BUTTON_B)},
             {"key+ Right", "key- Right", "key+ Left", "key- Left", "key+ Escape"}},
        Case{"TheStickPressesPastHalfAndLetsGoBelowAThird",
             {stick(0.4f), stick(0.6f), stick(0.9f), stick(0.4f), stick(0.2f), stick(0.6f),
              stick(-0.8f), stick(-0.1f), stick(0.9f, SDL_CONTROLLER_AXIS_LEFTY)},
             {"key+ Right", "key- Right", "key+ Right", "key- Right", "key+ Left", "key- Left"}},
        Case{"ShouldersPressTheDriveButtonsAndKeepThePointer",
             {pad(kPadDown, kR), mouse(kDown, 1, 1), pad(kPadDown, kL), pad(kPadUp, kL),
              mouse(kUp, 1, 1), pad(kPadUp, kR), pad(kPadDown, kL), pad(kPadUp, kL)},
             {"drive Right", "release", "drive Left", "release"}},
        Case{"AShoulderWaitsForAHeldMouse",
             {mouse(kDown, 1, 1), pad(kPadDown, kR), pad(kPadUp, kR), mouse(kUp, 1, 1)},
             {"down 2,2", "up 2,2"}},
        Case{"FocusLostLetsGoOfEverything",
             {key(kKeyDown, SDLK_LEFT), stick(-1), mouse(kDown, 10, 10),
              window(SDL_WINDOWEVENT_FOCUS_LOST), key(kKeyUp, SDLK_LEFT), mouse(kUp, 10, 10)},
             {"key+ Left", "down 20,20", "key- Left", "up 20,20"}},
        Case{"AnUnpluggedPadLetsGoOfWhatItHeld",
             {pad(kPadDown, SDL_CONTROLLER_BUTTON_DPAD_LEFT), key(kKeyDown, SDLK_RIGHT), stick(1),
              pad(kPadDown, kR), plain(SDL_CONTROLLERDEVICEREMOVED), pad(kPadUp, kR)},
             {"key+ Left", "key+ Right", "drive Right", "key- Left", "release"}}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(InputRouter, AShoulderOffScreenPressesNothingAndReleasesNothing) {
    Recorder sink;
    sink.driveAvailable = false;
    // No window geometry is set here, so points and pixels are the same and 3,4 arrives unscaled.
    // The refused shoulder leaves the pointer free for the mouse.
    InputRouter router(sink);
    WindowCommands commands;
    for (const SDL_Event& e :
         {pad(kPadDown, kR), pad(kPadUp, kR), mouse(kDown, 3, 4), mouse(kUp, 3, 4)})
        router.handle(e, commands);
    EXPECT_EQ(sink.calls,
              (std::vector<std::string>{"drive Right (not there)", "down 3,4", "up 3,4"}));
}

TEST(InputRouter, TheMouseWheelTurnsInNotchesAwayFromThePlayer) {
    Recorder sink;
    InputRouter router(sink);
    WindowCommands commands;
    // The sign is turned round when SDL reports a flipped direction, so 1 flipped arrives as -1. A
    // turn of 0 and a wheel event that comes from touch send nothing.
    auto wheel = [](int y, Uint32 direction, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = direction;
        e.wheel.which = which;
        return e;
    };
    router.handle(wheel(-2, SDL_MOUSEWHEEL_NORMAL), commands);
    router.handle(wheel(1, SDL_MOUSEWHEEL_FLIPPED), commands);  // "natural" scrolling
    router.handle(wheel(0, SDL_MOUSEWHEEL_NORMAL), commands);   // sideways only
    router.handle(wheel(3, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID), commands);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"wheel -2", "wheel -1"}));
}

TEST(InputRouter, WindowEventsBecomeCommands) {
    struct Row {
        SDL_Event event;
        bool quit, fullscreen, resized;
        // Three states are needed: lost, gained and no news. A restored window leaves it empty, as
        // does a moved one; focus is set to true by the focus event itself.
        std::optional<bool> focus;  // none: focus unchanged
    };
    const Row rows[] = {
        {plain(SDL_QUIT), true, false, false, {}},
        {window(SDL_WINDOWEVENT_CLOSE), true, false, false, {}},
        {window(SDL_WINDOWEVENT_SIZE_CHANGED), false, false, true, {}},
        {key(kKeyDown, SDLK_F11), false, true, false, {}},
        {key(kKeyDown, SDLK_F11, true), false, false, false, {}},  // held, not pressed again
        {window(SDL_WINDOWEVENT_MOVED), false, false, false, {}},
        {window(SDL_WINDOWEVENT_FOCUS_LOST), false, false, false, false},
        {window(SDL_WINDOWEVENT_MINIMIZED), false, false, false, false},
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), false, false, false, true},
        {window(SDL_WINDOWEVENT_RESTORED), false, false, false, {}},
    };
    // A new router and new commands for each row, so a flag set by one event cannot pass for the
    // result of the next.
    for (const Row& row : rows) {
        Recorder sink;
        InputRouter router(sink);
        WindowCommands commands;
        router.handle(row.event, commands);
        EXPECT_EQ(commands.quit, row.quit) << row.event.type;
        EXPECT_EQ(commands.toggleFullscreen, row.fullscreen) << row.event.type;
        EXPECT_EQ(commands.resized, row.resized) << row.event.type;
        EXPECT_EQ(commands.focus, row.focus) << row.event.window.event;
        // Even lost focus is silent here, because nothing was held that would need a release.
        EXPECT_TRUE(sink.calls.empty());
    }
}

}  // namespace
}  // namespace rl::test
