#pragma once
// The UI's place in the frame. The platform (the window's event loop, the headless
// driver) posts pointer and key events here; in step 1 of the next frame they feed the
// Input service and go to the controls under the pointer, in the order posted, so
// button listeners run in step 1. Everything is on the main thread.
//
// Hit testing picks the topmost active raycast target under the pointer: children over
// their parents, later siblings over earlier ones, canvases of a higher sorting order
// over lower ones. The press goes to the nearest enabled PointerHandler at or above it.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"

namespace rl {

class Canvas;
class UIRect;
class Graphic;
class PointerHandler;

// What a driver helper did: whether its pointer events were posted, and the problem
// with the control (not on screen, or covered by another object at its centre).
struct PointerResult {
    bool posted = false;
    std::string problem;  // empty when the control will take the events
    bool ok() const { return posted && problem.empty(); }
};

class UISystem : public EngineSystem {
  public:
    // Joins the engine's frame and provides itself and its Input as services; it must
    // go before the engine does.
    explicit UISystem(Engine& engine);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The screen in pixels (1080 x 1920 until set); non-positive sizes are refused.
    void setScreenSize(int width, int height);
    Vec2 screenSize() const { return screen_; }

    // ---- platform events, in screen pixels from the top-left ------------------------
    void pointerDown(Vec2 position);
    void pointerMove(Vec2 position);
    void pointerUp(Vec2 position);
    void pointerUp();  // where the pointer last was
    void keyDown(Key key);
    void keyUp(Key key);
    void wheel(float notches);  // positive away from the player

    // ---- driver helpers: a player's finger at the centre of the control ------------
    PointerResult tap(GameObject& control);      // down and up
    PointerResult press(GameObject& control);    // down
    PointerResult release(GameObject& control);  // up

    // ---- queries ---------------------------------------------------------------------
    // The topmost raycast target at a screen point, or nullptr.
    Graphic* raycast(Vec2 position);
    // The handler a press at that point would reach, or nullptr.
    PointerHandler* handlerAt(Vec2 position);
    // Lays out every canvas tree (the canvas transforms and all rects under them).
    void layout();

    Input& input() { return input_; }
    const Input& input() const { return input_; }

    // Minimum travel in screen pixels before a press becomes a drag.
    static constexpr float kDragThreshold = 10;

    void onInput() override;
    // A press on a control that the load tears down ends here, while the scene its
    // release calls into is still whole.
    void onSceneUnload() override;

  private:
    enum class EventKind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Wheel };
    struct Event {
        EventKind kind;
        Vec2 position;
        Key key = Key::Count;
        float notches = 0;
    };

    const std::vector<Canvas*>& canvasesInOrder() const;
    // Checks that a control is on screen and returns its centre.
    PointerResult locate(GameObject& control, const char* verb, Vec2& center);
    void handleDown(Vec2 position);
    void handleMove(Vec2 position);
    void handleUp(Vec2 position);

    Engine& engine_;
    Input input_;
    Vec2 screen_{1080, 1920};
    std::vector<Event> queue_;
    Vec2 lastPosted_;  // the pointer position as posted (for pointerUp())

    // The press in progress.
    Ref<PointerHandler> pressTarget_;
    Ref<PointerHandler> dragTarget_;
    Vec2 pressPosition_;
    bool pressing_ = false;
    bool dragging_ = false;
    // The root canvases, found again only when the scene's structure changes.
    mutable RootCanvases canvases_;
    std::uint64_t laidOut_ = 0;             // the layout epoch of the last layout of every rect
    std::vector<Canvas*> laidOutCanvases_;  // the canvases it laid out
};

}  // namespace rl
