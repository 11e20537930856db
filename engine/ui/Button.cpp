#include "engine/ui/Button.h"

#include "engine/core/Registry.h"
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
    // A button hidden or destroyed under the finger lets go at once, so whatever it holds
    // (a drive button's drive) stops with it.
    if (!active) onPressLost();
}

void Button::onPressLost() {
    const bool held = pressed_;
    pressed_ = clickArmed_ = false;
    if (!held) return;
    // A target torn down together with the button gets nothing on its way out.
    std::vector<Call> release;
    for (const Call& call : onUp)
        if (const Object* target = call.target.get(); target && !target->destroyRequested())
            release.push_back(call);
    invokeAll(release);
}

void Button::bind(TypeRegistry& r) {
    r.add<Button, Component>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("onDown", &Button::onDown)
        .field("onUp", &Button::onUp)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .property<bool>("pressed", [](Button& b) { return b.pressed(); });
}

}  // namespace rl
