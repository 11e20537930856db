#pragma once
// The drag area of a carousel: a drag along it moves the carousel's scroll bar, so the
// items follow the finger, and every change of the bar's value (the drag, the snap, a
// tap on the bar) places the carousel's layers at that value. The bar runs from 0 (the
// first item in the middle) to 1 (the last one there).
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace rl {
class TypeRegistry;
class Scrollbar;
class UIRect;
}  // namespace rl

namespace game {

class SwipeDrag final : public rl::PointerHandler {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    rl::Ref<rl::Scrollbar> scrollbar;
    std::vector<rl::Ref<rl::UIRect>> layers;  // moved together: the items and their pictures
    float spacing = 300;                      // reference pixels between neighbouring items
    int count = 0;                            // items along the bar

    // Wired to the bar's value changes.
    void SetPosition(float value);

    void onPointerDown(const rl::PointerEvent&) override {}
    bool handlesDrag() const override { return true; }
    void onBeginDrag(const rl::PointerEvent& event) override;
    void onDrag(const rl::PointerEvent& event) override;

  protected:
    void onActiveChanged(bool active) override;

  private:
    float startValue_ = 0;
};

}  // namespace game
