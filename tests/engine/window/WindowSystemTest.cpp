/*
 * Runs the window system against a real offscreen SDL window and checks the whole path: events
 * pushed on SDL's queue are polled, routed to the UI or the app, and each engine frame is drawn,
 * presented and timed. In Play mode the window supplies input, screen size and focus; in Show mode
 * those stay with the script, and closing the window still asks to quit. The last test checks the
 * frame statistics alone, with made-up times.
 */
#include <SDL.h>

#include <memory>
#include <thread>

#include "engine/platform/HeadlessAppControl.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "engine/window/WindowSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace rl::test {
namespace {

// A real SDL window on SDL's offscreen video driver (no display needed), a canvas with a
// play button and a right drive button, and the window system on top.
class WindowSystemTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The driver is chosen when SDL's video starts, so the hint must come before the window is
        // opened.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        std::string error;
        window = Window::open({.width = 540, .height = 960, .hidden = true}, error);
        // Skipping here leaves window, play and drive null. The test body does not run but
        // TearDown does, so it must cope with that.
        if (!window) GTEST_SKIP() << "no offscreen window: " << error;
        GameObject* root = canvas("Canvas");
        // Centres at (270, 480) and (405, 840) on a 540 x 960 screen: the canvas scales
        // the 1080 x 1920 reference by one half.
        play = button("Play", root, {.position = {0, 0}, .size = {200, 200}});
        play->onClick.push_back(call("Click"));
        GameObject* controls = box("Controls", root, {.size = {1080, 1920}});
        // Positions count from the centre with y up, so -720 lies below it: (540 + 270) / 2 = 405
        // and (960 + 720) / 2 = 840 on the window.
        drive = button("RightButton", controls, {.position = {270, -720}, .size = {200, 200}});
        drive->onDown.push_back(call("LeftMove"));
        drive->onUp.push_back(call("StopCar"));
    }
    void TearDown() override {
        // The system was given a reference to the window, so it goes first.
        shown.reset();
        window.reset();
    }
    void makeSystem(WindowSystemDef::Mode mode) {
        WindowSystemDef def;
        def.mode = mode;
        // Must match the names of the objects built in SetUp, since the shoulder finds its button
        // by this path.
        def.rightDrivePath = "Canvas/Controls/RightButton";
        // The new system is built before the assignment frees an old one. A test that changes mode
        // resets shown first, so that two never share the window.
        shown = std::make_unique<WindowSystem>(engine, *window, ui, render, renderer, app, def);
    }
    // SDL copies the event, so a local one will do. A failed ASSERT leaves this helper but not the
    // test that called it.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void pushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    static void pushShoulder(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
        push(e);
    }
    // One frame of the play loop: the events first, then the engine's frame.
    void playFrame() {
        // Polling first lets input act in the same frame. This is for Play mode; in Show mode the
        // engine's frame does the polling.
        shown->pollEvents();
        frame();
    }

    RenderSystem render{engine};
    HeadlessRenderer renderer;
    HeadlessAppControl app;
    std::unique_ptr<Window> window;
    std::unique_ptr<WindowSystem> shown;
    Button* play = nullptr;
    Button* drive = nullptr;
};

// The video started ahead on a worker is taken over by the next window, which ends it.
TEST(WindowStart, TheWindowTakesOverTheVideoStartedAheadOnAWorker) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Joined at once, so the start has finished, well or not, before the state is read.
    std::thread(Window::startVideo).join();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
    {
        std::string error;
        const std::unique_ptr<Window> window =
            Window::open({.width = 54, .height = 96, .hidden = true}, error);
        ASSERT_NE(window, nullptr) << error;
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window ended the video it took over";
}

TEST_F(WindowSystemTest, PlayTakesTheWindowsPixelsAsTheScreenAndFollowsResizes) {
    makeSystem(WindowSystemDef::Mode::Play);
    EXPECT_EQ(ui.screenSize(), (Vec2{540, 960}));
    EXPECT_EQ(render.screenWidth(), 540);
    EXPECT_EQ(render.screenHeight(), 960);
    // The new size is taken up when the events are polled, so a frame has to follow.
    SDL_SetWindowSize(window->sdlWindow(), 960, 540);
    playFrame();
    EXPECT_EQ(ui.screenSize(), (Vec2{960, 540}));
    EXPECT_EQ(render.screenWidth(), 960);
    EXPECT_EQ(render.screenHeight(), 540);
}

TEST_F(WindowSystemTest, AClickInTheWindowReachesTheButtonUnderIt) {
    makeSystem(WindowSystemDef::Mode::Play);
    frame();  // lays the canvas out
    pushMouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    // Let go a few pixels from the press but still on the button, which covers 220 to 320 across
    // and 430 to 530 down, so it counts as a click.
    pushMouse(SDL_MOUSEBUTTONUP, 272, 481);
    playFrame();
    EXPECT_EQ(clicks(), (std::vector<std::string>{"Click"}));
}

TEST_F(WindowSystemTest, AShoulderButtonHoldsTheDriveButtonThroughTheUI) {
    makeSystem(WindowSystemDef::Mode::Play);
    frame();
    pushShoulder(SDL_CONTROLLERBUTTONDOWN);
    playFrame();
    // Still held after the frame has ended: the press lasts until the shoulder comes up, and
    // StopCar is not called before that.
    EXPECT_TRUE(drive->pressed());
    EXPECT_EQ(clicks(), (std::vector<std::string>{"LeftMove"}));
    pushShoulder(SDL_CONTROLLERBUTTONUP);
    playFrame();
    EXPECT_FALSE(drive->pressed());
    EXPECT_EQ(clicks(), (std::vector<std::string>{"LeftMove", "StopCar"}));
}

TEST_F(WindowSystemTest, AShoulderButtonDoesNothingWhileTheDriveButtonIsHidden) {
    makeSystem(WindowSystemDef::Mode::Play);
    drive->gameObject().setActive(false);
    // Press and release are both sent after the button is hidden, so neither may reach it, and the
    // pointer must not be left held.
    frame();
    pushShoulder(SDL_CONTROLLERBUTTONDOWN);
    pushShoulder(SDL_CONTROLLERBUTTONUP);
    playFrame();
    EXPECT_TRUE(clicks().empty());
    EXPECT_FALSE(ui.input().pointerHeld());
}

TEST_F(WindowSystemTest, ClosingTheWindowAsksTheAppToQuit) {
    makeSystem(WindowSystemDef::Mode::Play);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(app.quitRequested());
    // No engine frame is run: polling alone passes the request on.
    shown->pollEvents();
    EXPECT_TRUE(app.quitRequested());
}

TEST_F(WindowSystemTest, TheWindowsFocusReachesTheAppWhenAPersonPlays) {
    auto pushWindowEvent = [](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        push(e);
    };
    makeSystem(WindowSystemDef::Mode::Play);
    EXPECT_TRUE(app.focused());
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    shown->pollEvents();
    EXPECT_FALSE(app.focused());
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    shown->pollEvents();
    EXPECT_TRUE(app.focused());
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    shown->pollEvents();
    EXPECT_FALSE(app.focused());
    // A shown script says for itself whether the app has focus.
    app.setFocused(true);
    // Focus was just set back to true because the minimize left it false; otherwise the last check
    // could not tell an ignored event from an obeyed one.
    shown.reset();
    makeSystem(WindowSystemDef::Mode::Show);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    EXPECT_TRUE(app.focused());
}

TEST_F(WindowSystemTest, EveryFrameIsDrawnPresentedPacedAndCounted) {
    makeSystem(WindowSystemDef::Mode::Play);
    for (int k = 0; k < 4; ++k) playFrame();
    EXPECT_EQ(renderer.frames(), 4);
    const FrameStats& stats = shown->stats();
    // Four frames are counted but the times cover the gaps between them, so total is at least 3 /
    // 60 = 0.05 seconds.
    EXPECT_EQ(stats.frames, 4);
    EXPECT_GE(stats.firstPresent, 0);
    // Three gaps between four frames, each at least a 60 Hz period.
    EXPECT_GE(stats.total, 3 * (1.0 / 60) - 1e-6);
    EXPECT_GE(stats.worst, 1.0 / 60 - 1e-6);
}

TEST_F(WindowSystemTest, ShowLeavesInputAndScreenToTheScript) {
    makeSystem(WindowSystemDef::Mode::Show);
    // The script's screen, not the window's.
    EXPECT_EQ(ui.screenSize(), (Vec2{1080, 1920}));
    frame();
    pushMouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    pushMouse(SDL_MOUSEBUTTONUP, 270, 480);
    frame();  // the window polls in the frame's input step
    frame();
    EXPECT_TRUE(clicks().empty());
    SDL_SetWindowSize(window->sdlWindow(), 960, 540);
    frame();
    EXPECT_EQ(ui.screenSize(), (Vec2{1080, 1920}));
    EXPECT_EQ(render.screenWidth(), 1080);
    // The four calls to frame() so far: Show mode draws each of them too.
    EXPECT_EQ(renderer.frames(), 4);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    frame();
    EXPECT_TRUE(app.quitRequested());  // closing still ends the run
}

// Percentiles come from buckets one millisecond wide and give the upper edge: 16.6 ms reads as 17
// and 25.2 ms as 26. Of 100 frames the 97th is still smooth and the 99th is a late one. The 300 ms
// stall is past the buckets and reads as 128, while worst keeps its exact time. With no frames the
// answer is 0.
TEST(FrameStats, CountsSlowFramesAndTheWorstAndItsPercentiles) {
    FrameStats stats;
    // 97 smooth frames, two a little late, one stall.
    for (int k = 1; k <= 97; ++k) stats.add(k, 0.0166);
    stats.add(98, 0.0251);
    stats.add(99, 0.0252);
    stats.add(100, 0.3);
    // The frames of 25.1 and 25.2 ms do not count as slow; the stall does.
    EXPECT_EQ(stats.slowFrames, 1);
    EXPECT_DOUBLE_EQ(stats.worst, 0.3);
    EXPECT_EQ(stats.worstFrame, 100);
    EXPECT_NEAR(stats.total, 97 * 0.0166 + 0.0503 + 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(stats.percentileMs(0.5), 17);
    EXPECT_DOUBLE_EQ(stats.percentileMs(0.97), 17);
    EXPECT_DOUBLE_EQ(stats.percentileMs(0.99), 26);
    EXPECT_DOUBLE_EQ(stats.percentileMs(1.0), 128);  // past the last bucket
    EXPECT_DOUBLE_EQ(FrameStats{}.percentileMs(0.5), 0);
}

}  // namespace
}  // namespace rl::test
