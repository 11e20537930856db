#include "engine/ui/Button.h"

#include "engine/ui/Listeners.h"

namespace rl {

Color Button::tint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Button::onPointerDown(const PointerEvent&) {
    if (!interactable) return;
    pressed_ = true;
    invokeAll(onDown);
}

void Button::onPointerUp(const PointerEvent&) {
    // Only a button that took the press answers its release, so onUp pairs with onDown.
    clickArmed_ = pressed_;
    if (!pressed_) return;
    pressed_ = false;
    invokeAll(onUp);
}

void Button::onPointerClick(const PointerEvent&) {
    // A click needs a press this button took, and the button still usable.
    bool armed = clickArmed_;
    clickArmed_ = false;
    if (armed && interactable) invokeAll(onClick);
}

void Button::onActiveChanged(bool active) {
    // A hidden button loses its press; the release then reaches nothing.
    if (!active) pressed_ = clickArmed_ = false;
}

}  // namespace rl
