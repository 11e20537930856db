#pragma once
// The scroller of a snapping list: a position measured in entries (0 = the first entry
// in its resting place, 1 = the second, ...) that the player drags along the object's
// rect with the pointer and flicks. A flick carries on and slows down; once slow it eases
// onto the nearest entry and reports that entry's index. Dragged past either end it
// gives half as much and springs back on release.
//
// While it is shown it also answers the left and right arrow keys (and so a gamepad's
// d-pad and stick) and the mouse wheel, one entry a press or a notch.
//
// The scroller does not run on its own: the list that owns it advances it every frame
// with `advance`, before it lays out its cells.
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/ui/PointerHandler.h"

namespace rl {

class Scroller final : public PointerHandler {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    // The feel, set in the scene.
    float scrollSensitivity = 1;      // entries per width of the rect dragged
    bool inertia = true;              // a flick carries on after the release
    float decelerationRate = 0.03f;   // share of a flick's speed left after a second
    float snapVelocityThreshold = 1;  // entries per second below which the list snaps
    float snapDuration = 0.3f;        // seconds the snap takes
    Ease snapEase = Ease::CubicOut;
    float elasticity = 0.2f;     // seconds to spring back from beyond an end
    bool draggable = true;       // the pointer drags and flicks it
    bool arrowKeys = true;       // arrow keys, d-pad and wheel step it while shown
    float stepDuration = 0.35f;  // seconds a key or a wheel notch takes to step

    // Called with the new position whenever it changes.
    std::function<void(float)> onValueChanged;
    // Called with the index the list is about to settle on, when a snap, a step or a
    // scroll to an entry begins.
    std::function<void(int)> onSelectionChanged;

    float position() const { return position_; }
    int totalCount() const { return totalCount_; }
    void setTotalCount(int count);  // negative counts read 0
    // Moves straight to an entry (clamped to the entries), reporting it.
    void jumpTo(int index);
    // Eases to an entry (clamped) over `duration` seconds; `onComplete` runs on arrival.
    // A drag or another scroll cancels it without the completion call.
    void scrollTo(int index, float duration, Ease ease, std::function<void()> onComplete = {});
    // Entries per second the position moves at right now (a flick's speed).
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    bool moving() const { return dragging_ || autoScroll_.active || velocity_ != 0; }

    // One frame of `dt` seconds: keys and the wheel, the flick, the snap.
    void advance(float dt);

    void onPointerDown(const PointerEvent& event) override;
    bool handlesDrag() const override { return draggable; }
    void onBeginDrag(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;

  private:
    struct AutoScroll {
        bool active = false;
        float from = 0, to = 0;
        float elapsed = 0, duration = 0;
        Ease ease = Ease::CubicOut;
        std::function<void()> onComplete;
    };

    void setPosition(float position);
    void snapToNearest();
    void step(int delta);
    int clampIndex(int index) const;
    float lastIndex() const { return static_cast<float>(totalCount_ > 0 ? totalCount_ - 1 : 0); }
    // Screen pixels of the rect along the drag (at least 1).
    float width();

    float position_ = 0;
    int totalCount_ = 0;
    float velocity_ = 0;
    AutoScroll autoScroll_;

    bool dragging_ = false;
    float dragStartX_ = 0;
    float dragStartPosition_ = 0;
    float previousPosition_ = 0;  // at the last frame, for the flick's speed
};

}  // namespace rl
