/*
 * Converts between bar values and pixels in both directions. onDrag turns finger travel into a bar
 * value, and SetPosition, wired to the bar's changes, turns that value into the layers' position;
 * the drag itself does not move a layer.
 */
#include "game/shop/SwipeDrag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIRect.h"

namespace game {

void SwipeDrag::SetPosition(float value) {
    // Five items 300 apart reach 1200, so value 0.5 puts the layers at -600; one item or none
    // gives 0.
    const float reach = spacing * static_cast<float>(count > 1 ? count - 1 : 0);
    for (const auto& layer : layers)
        if (layer) layer->setAnchoredPosition({-value * reach, layer->anchoredPosition().y});
}

void SwipeDrag::onActiveChanged(bool active) {
    if (active && scrollbar) SetPosition(scrollbar->value());
}

void SwipeDrag::onBeginDrag(const rl::PointerEvent&) {
    if (scrollbar) startValue_ = scrollbar->value();
}

void SwipeDrag::onDrag(const rl::PointerEvent& event) {
    rl::Canvas* canvas = rl::canvasOf(gameObject());
    if (!scrollbar || !canvas || count < 2 || spacing <= 0) return;
    // Screen pixels to reference pixels, then to the bar's units: dragging one spacing to
    // the left brings the next item to the middle.
    const float moved = (event.position.x - event.pressPosition.x) / canvas->scaleFactor();
    // Measured from the press and the value at drag start, not from the last event, so rounding
    // does not add up. With five items 300 apart, 150 to the left adds 0.125.
    scrollbar->setValue(startValue_ - moved / (spacing * static_cast<float>(count - 1)));
}

void SwipeDrag::bind(rl::TypeRegistry& r) {
    r.add<SwipeDrag, rl::Component>("SwipeDrag")
        .field("scrollbar", &SwipeDrag::scrollbar)
        .field("layers", &SwipeDrag::layers)
        .field("spacing", &SwipeDrag::spacing)
        .field("count", &SwipeDrag::count)
        .operation("SetPosition", &SwipeDrag::SetPosition);
}

}  // namespace game
