/*
 * Turns a pointer position into a value from 0 to 1, and that value into the handle's anchors.
 * Presses and drags both go through followPointer to setValue, which moves the handle before it
 * runs the listeners. The value is kept along the bar's direction, so reversed directions are
 * mirrored both when the pointer is read and when the handle is placed.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/UIRect.h"

namespace rl {

namespace {
// Indexed by ScrollDirection, so both must keep the same order.
constexpr std::array<std::string_view, 4> kDirectionNames{"LeftToRight", "RightToLeft",
                                                          "BottomToTop", "TopToBottom"};

bool reversed(ScrollDirection d) {
    return d == ScrollDirection::RightToLeft || d == ScrollDirection::TopToBottom;
}
bool vertical(ScrollDirection d) {
    return d == ScrollDirection::BottomToTop || d == ScrollDirection::TopToBottom;
}
}  // namespace

std::string_view scrollDirectionName(ScrollDirection direction) {
    return kDirectionNames[static_cast<std::size_t>(direction)];
}

std::optional<ScrollDirection> scrollDirectionFromName(std::string_view name) {
    for (std::size_t i = 0; i < kDirectionNames.size(); ++i)
        if (kDirectionNames[i] == name) return static_cast<ScrollDirection>(i);
    return std::nullopt;
}

void Scrollbar::setValue(float value) {
    if (!isFinite(value)) return log::error("Scrollbar: refused a non-finite value");
    value = std::clamp(value, 0.0f, 1.0f);
    // Stops here when nothing changed, so a listener that sets the same value again does not start
    // another round.
    if (value == value_) return;
    value_ = value;
    updateHandle();
    // An inactive bar still takes the value and moves its handle; only the calls are held back.
    if (isActiveAndEnabled() && !destroyRequested()) invokeAll(onValueChanged, value_);
}

void Scrollbar::setSize(float size) {
    if (!isFinite(size)) return log::error("Scrollbar: refused a non-finite size");
    size_ = std::clamp(size, 0.0f, 1.0f);
    updateHandle();
}

void Scrollbar::setDirection(ScrollDirection direction) {
    direction_ = direction;
    updateHandle();
}

void Scrollbar::onActiveChanged(bool active) {
    // handleRect is a plain field, so assigning it moves nothing; activation brings a newly wired
    // handle into place.
    if (active) updateHandle();
}

void Scrollbar::updateHandle() {
    UIRect* handle = handleRect.get();
    if (!handle) return;
    // The handle's start can travel only 1 - size. Value 0.25 with size 0.2 gives anchors 0.2 to
    // 0.4 for LeftToRight, and 0.6 to 0.8 for RightToLeft.
    float start = (reversed(direction_) ? 1 - value_ : value_) * (1 - size_);
    Vec2 lo{0, 0}, hi{1, 1};
    if (vertical(direction_)) {
        lo.y = start;
        hi.y = start + size_;
    } else {
        lo.x = start;
        hi.x = start + size_;
    }
    handle->setAnchorMin(lo);
    handle->setAnchorMax(hi);
}

void Scrollbar::followPointer(Vec2 screen) {
    // A handle as long as the track has nowhere to go, and 1 - size_ would be a zero divisor
    // below.
    if (!interactable || size_ >= 1) return;
    UIRect* track = gameObject().getComponent<UIRect>();
    Canvas* canvas = canvasOf(gameObject());
    if (!track || !canvas) return;
    // Pointer y counts down from the top, so it is flipped to count up from the bottom before the
    // transform.
    Vec3 local =
        transform().inverseTransformPoint({screen.x, canvas->screenSize().y - screen.y, 0});
    Vec2 lo = track->localMin();
    Vec2 extent = track->size();
    float along = vertical(direction_) ? (local.y - lo.y) / extent.y : (local.x - lo.x) / extent.x;
    if (!isFinite(along)) return;  // a track of no length
    if (reversed(direction_)) along = 1 - along;
    // Inverts the start computed in updateHandle, with the handle's centre at the pointer. For
    // size 0.2, along 0.5 gives 0.4 / 0.8 = 0.5, while along 0.05 gives -0.0625, which setValue
    // clamps to 0.
    setValue((along - size_ / 2) / (1 - size_));
}

void Scrollbar::onPointerDown(const PointerEvent& event) {
    followPointer(event.position);
}

void Scrollbar::onDrag(const PointerEvent& event) {
    followPointer(event.position);
}

void Scrollbar::bind(TypeRegistry& r) {
    r.add<Scrollbar, Component>("Scrollbar")
        .field("interactable", &Scrollbar::interactable)
        .field("handleRect", &Scrollbar::handleRect)
        .field("onValueChanged", &Scrollbar::onValueChanged)
        .property<float>(
            "value", [](Scrollbar& s) { return s.value(); },
            [](Scrollbar& s, const float& v) { s.setValue(v); })
        .property<float>(
            "size", [](Scrollbar& s) { return s.size(); },
            [](Scrollbar& s, const float& v) { s.setSize(v); })
        .property<std::string>(
            "direction",
            [](Scrollbar& s) { return std::string(scrollDirectionName(s.direction())); },
            [](Scrollbar& s, const std::string& name) {
                // byName would write the member directly; setDirection also moves the handle.
                if (auto d = scrollDirectionFromName(name))
                    s.setDirection(*d);
                else
                    log::error("Scrollbar.direction: unknown name '" + name + "'");
            });
}

}  // namespace rl
