#pragma once
// A button: a press calls onDown, the release calls onUp (wherever the pointer is
// then, or when the button is hidden or destroyed while held), and a release over the
// button calls onClick. Hold buttons wire onDown and onUp (drive while held); ordinary
// buttons wire onClick. A button that is not interactable still takes the press, so
// nothing behind it is hit, but does nothing.
#include <vector>

#include "engine/core/Call.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace rl {

class Button final : public PointerHandler {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    bool interactable = true;
    std::vector<Call> onClick;
    std::vector<Call> onDown;
    std::vector<Call> onUp;
    // Tints of the button's look, multiplied with its image's colour when drawn.
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Held down by the pointer right now (the pressed look).
    bool pressed() const { return pressed_; }
    // Shown greyed out (the disabled look).
    bool showsDisabled() const { return !interactable; }
    // The tint for the current look.
    Color tint() const;

    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onPointerClick(const PointerEvent&) override;
    void onPressLost() override;

  protected:
    void onActiveChanged(bool active) override;

  private:
    bool pressed_ = false;
    bool clickArmed_ = false;  // released from a press it took; a click may follow
};

}  // namespace rl
