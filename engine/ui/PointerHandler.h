#pragma once
// A component that takes the primary pointer: the UI system finds the nearest one at or
// above the object a press lands on and sends it the press, its release and the click.
// A handler that wants drags (scroll bars, scroll lists) is found the same way; once the
// pointer has moved past the drag threshold it gets the drag and the click is cancelled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rl {

struct PointerEvent {
    Vec2 position;       // screen pixels from the top-left
    Vec2 pressPosition;  // where the pointer went down
};

class PointerHandler : public Component {
  public:
    virtual void onPointerDown(const PointerEvent&) {}
    // To the handler that got the press, wherever the pointer is released.
    virtual void onPointerUp(const PointerEvent&) {}
    // Released over the same handler that got the press, without a drag in between.
    virtual void onPointerClick(const PointerEvent&) {}

    // The press this handler took ends without a release: the handler was hidden or
    // destroyed, or the scene it belongs to is being unloaded. It lets go of whatever the
    // press holds; the finger's own release later reaches nothing.
    virtual void onPressLost() {}

    virtual bool handlesDrag() const { return false; }
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}

  protected:
    PointerHandler() = default;
};

}  // namespace rl
