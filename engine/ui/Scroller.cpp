/*
 * Moves a position, counted in entries, by drags, flicks and timed scrolls. Pointer events start
 * or stop a motion, and advance, called once a frame, carries it on: it runs a timed scroll,
 * measures a drag's speed or lets a flick coast. Changes of position pass through setPosition,
 * which reports them to onValueChanged. Ended drags and slowed flicks finish with snapToNearest,
 * which starts a timed scroll to a whole entry.
 */
#include "engine/ui/Scroller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Input.h"
#include "engine/ui/UIRect.h"

namespace rl {

namespace {
constexpr float kRubber = 0.5f;  // share of a drag past an end that moves the list
}  // namespace

void Scroller::setTotalCount(int count) {
    totalCount_ = std::max(0, count);
}

int Scroller::clampIndex(int index) const {
    return std::clamp(index, 0, static_cast<int>(lastIndex()));
}

// Does not clamp, since a drag may rest past an end.
void Scroller::setPosition(float position) {
    if (!std::isfinite(position) || position == position_) return;
    position_ = position;
    if (onValueChanged) onValueChanged(position_);
}

void Scroller::jumpTo(int index) {
    index = clampIndex(index);
    autoScroll_ = {};
    velocity_ = 0;
    if (onSelectionChanged) onSelectionChanged(index);
    setPosition(static_cast<float>(index));
}

void Scroller::scrollTo(int index, float duration, Ease ease, std::function<void()> onComplete) {
    index = clampIndex(index);
    velocity_ = 0;
    // Replaces a scroll still running, whose onComplete is then dropped without being called.
    // Nothing moves until the next advance, even with a duration of 0.
    autoScroll_ = {true,
                   position_,
                   static_cast<float>(index),
                   0,
                   std::max(duration, 0.0f),
                   ease,
                   std::move(onComplete)};
    // The selection is announced as the scroll starts, not when it arrives.
    if (onSelectionChanged) onSelectionChanged(index);
}

void Scroller::snapToNearest() {
    // Position 2.6 in a longer list eases to entry 3 over snapDuration; -0.3 is past the end and
    // returns to 0 over elasticity.
    const bool beyond = position_ < 0 || position_ > lastIndex();
    scrollTo(static_cast<int>(std::lround(position_)), beyond ? elasticity : snapDuration,
             beyond ? Ease::CubicOut : snapEase);
}

void Scroller::step(int delta) {
    // Counts from the running scroll's target, so quick steps add up: at 2.3 on the way to 3,
    // another step forward goes to 4.
    const float resting = autoScroll_.active ? autoScroll_.to : position_;
    const int from = clampIndex(static_cast<int>(std::lround(resting)));
    const int to = clampIndex(from + delta);
    if (to == from && !moving()) return;  // already at that end
    scrollTo(to, stepDuration, Ease::CubicOut);
}

float Scroller::width() {
    UIRect* rect = gameObject().getComponent<UIRect>();
    std::optional<ScreenRect> area = rect ? rect->screenRect() : std::nullopt;
    // At least one pixel, because onDrag divides by it.
    return area ? std::max(area->width, 1.0f) : 1.0f;
}

void Scroller::advance(float dt) {
    // Also refuses NaN, and a zero dt that would divide the drag speed below.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    if (arrowKeys && !dragging_) {
        const Input& in = input();
        // Left and Right in one frame cancel out. The wheel adds a single step however many
        // notches it turned.
        int delta = (in.getKeyDown(Key::Right) ? 1 : 0) - (in.getKeyDown(Key::Left) ? 1 : 0);
        // Turning the wheel towards you moves on, as scrolling down a page does.
        const float notches = in.wheel();
        if (notches != 0) delta += notches < 0 ? 1 : -1;
        if (delta != 0) step(delta);
    }

    if (autoScroll_.active) {
        AutoScroll& a = autoScroll_;
        a.elapsed += dt;
        const float t = a.duration > 0 ? std::min(a.elapsed / a.duration, 1.0f) : 1.0f;
        setPosition(a.from + (a.to - a.from) * evaluateEase(a.ease, t));
        if (t >= 1) {
            // The callback is taken out and the scroll cleared before the call, so a scroll that
            // the callback starts is not wiped afterwards.
            std::function<void()> done = std::move(a.onComplete);
            a = {};
            if (done) done();
        }
    } else if (dragging_) {
        // The flick's speed follows the drag, smoothed over about a tenth of a second.
        const float now = (position_ - previousPosition_) / dt;
        // A frame of 0.02 s takes in 20% of the new speed; from 0.1 s on, all of it.
        velocity_ += (now - velocity_) * std::min(1.0f, dt * 10);
    } else if (velocity_ != 0) {
        // The power makes the rate a per-second one at any frame rate: with 0.1, a tenth of the
        // speed is left after one second.
        velocity_ *= std::pow(decelerationRate, dt);
        const float next = position_ + velocity_ * dt;
        const bool slow = std::fabs(velocity_) < snapVelocityThreshold;
        if (next < 0 || next > lastIndex() || slow) {
            setPosition(std::clamp(next, 0.0f, lastIndex()));
            velocity_ = 0;
            snapToNearest();
        } else {
            setPosition(next);
        }
    }
    // onDrag moves the position between calls, so the next advance needs this to measure how far
    // it went.
    previousPosition_ = position_;
}

void Scroller::onPointerDown(const PointerEvent&) {
    // A finger on a moving list catches it where it is.
    if (!draggable) return;
    autoScroll_ = {};
    velocity_ = 0;
}

void Scroller::onBeginDrag(const PointerEvent& event) {
    if (!draggable) return;
    dragging_ = true;
    autoScroll_ = {};
    velocity_ = 0;
    // Measured from the press, so the distance covered before the drag threshold counts too.
    dragStartX_ = event.pressPosition.x;
    dragStartPosition_ = position_;
    previousPosition_ = position_;
    onDrag(event);
}

void Scroller::onDrag(const PointerEvent& event) {
    if (!dragging_) return;
    // Dragging to the left brings the later entries in.
    float raw = dragStartPosition_ - (event.position.x - dragStartX_) / width() * scrollSensitivity;
    // Dragging 100 pixels left over a width of 400 at sensitivity 2 adds 0.5 entries. Past an end
    // only half the excess counts: with a last index of 4, raw 5 becomes 4.5.
    if (raw < 0) raw *= kRubber;
    if (raw > lastIndex()) raw = lastIndex() + (raw - lastIndex()) * kRubber;
    setPosition(raw);
}

void Scroller::onEndDrag(const PointerEvent&) {
    if (!dragging_) return;
    dragging_ = false;
    const bool beyond = position_ < 0 || position_ > lastIndex();
    // A fast enough release inside the range keeps its velocity, and advance coasts from there.
    if (!inertia || beyond || std::fabs(velocity_) < snapVelocityThreshold) {
        velocity_ = 0;
        snapToNearest();
    }
}

// The last four properties have getters only, so they can be read by name but not set.
void Scroller::bind(TypeRegistry& r) {
    r.add<Scroller, Component>("Scroller")
        .field("scrollSensitivity", &Scroller::scrollSensitivity)
        .field("inertia", &Scroller::inertia)
        .field("decelerationRate", &Scroller::decelerationRate)
        .field("snapVelocityThreshold", &Scroller::snapVelocityThreshold)
        .field("snapDuration", &Scroller::snapDuration)
        .field("elasticity", &Scroller::elasticity)
        .field("draggable", &Scroller::draggable)
        .field("arrowKeys", &Scroller::arrowKeys)
        .field("stepDuration", &Scroller::stepDuration)
        .property<float>("position", [](Scroller& s) { return s.position(); })
        .property<float>("velocity", [](Scroller& s) { return s.velocity(); })
        .property<int>("totalCount", [](Scroller& s) { return s.totalCount(); })
        .property<bool>("moving", [](Scroller& s) { return s.moving(); });
}

}  // namespace rl
