#pragma once
// A scroll bar: a track (this object's rect) with a handle whose length is `size` of
// the track and whose place is `value` (0 at the start of the direction, 1 at its end).
// A press or a drag on the track puts the handle's centre under the pointer.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Call.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace rl {

class UIRect;

enum class ScrollDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

std::string_view scrollDirectionName(ScrollDirection direction);
std::optional<ScrollDirection> scrollDirectionFromName(std::string_view name);

class Scrollbar final : public PointerHandler {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    bool interactable = true;
    // The handle, whose anchors the bar sets along its direction; may be empty.
    Ref<UIRect> handleRect;
    // Called with the new value whenever it changes while the bar is alive (a call
    // wired without an argument to a float operation receives the value).
    std::vector<Call> onValueChanged;

    float value() const { return value_; }
    void setValue(float value);  // clamped to 0..1; NaN refused
    float size() const { return size_; }
    void setSize(float size);  // clamped to 0..1; NaN refused
    ScrollDirection direction() const { return direction_; }
    void setDirection(ScrollDirection direction);

    void onPointerDown(const PointerEvent& event) override;
    bool handlesDrag() const override { return true; }
    void onDrag(const PointerEvent& event) override;

  protected:
    void onActiveChanged(bool active) override;

  private:
    void followPointer(Vec2 screen);
    void updateHandle();

    float value_ = 0;
    float size_ = 0.2f;
    ScrollDirection direction_ = ScrollDirection::LeftToRight;
};

}  // namespace rl
