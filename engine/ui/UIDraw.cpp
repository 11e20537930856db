/*
 * Turns the live canvases into a flat list of images and texts to paint back to front. Each walk
 * computes an object's corners from its transform, adds its graphics to the list, then hands its
 * children a Look that carries the tint, greying and shrinking of the buttons above. The Look is
 * passed by value, so what one branch changes does not reach its siblings. Transforms are read as
 * they stand, so the layout has to run before collect.
 */
#include "engine/ui/UIDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"

namespace rl {

namespace {

bool liveComponent(const Component* c) {
    return c && c->isActiveAndEnabled() && !c->destroyRequested();
}

Color tinted(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void UIDrawList::collect(const Engine& engine) {
    items_.clear();
    canvases_.refresh(engine);
    for (Canvas* canvas : canvases_.inSortingOrder())
        if (liveComponent(canvas)) {
            screen_ = canvas->screenSize();
            walk(canvas->gameObject(), Look{}, screen_.y);
        }
}

void UIDrawList::walk(const GameObject& object, Look look, float screenHeight) {
    if (!object.activeInHierarchy() || object.destroyRequested()) return;
    if (Canvas* c = object.getComponent<Canvas>(); c && !c->enabled()) return;
    if (UIRect* rect = object.getComponent<UIRect>()) {
        const Transform& t = object.transform();
        Vec2 lo = rect->localMin();
        Vec2 hi = lo + rect->size();
        // Starts at the top-left and runs clockwise as seen on screen; local y points up, so the
        // top edge is hi.y. corners[0] and corners[2] are opposite, which the centre below relies
        // on.
        const Vec2 local[4] = {{lo.x, hi.y}, hi, {hi.x, lo.y}, lo};
        std::array<Vec2, 4> corners;
        for (int i = 0; i < 4; ++i) {
            Vec3 p = t.transformPoint({local[i].x, local[i].y, 0});
            corners[static_cast<std::size_t>(i)] = {p.x, screenHeight - p.y};
        }
        // A look from a pressed button above: shrunk towards its centre.
        for (Vec2& c : corners) c = c * look.scale + look.offset;

        Color ownTint = look.tint;
        const Button* button = nullptr;
        for (const auto& c : object.components())
            if (auto* b = dynamic_cast<const Button*>(c.get()); b && liveComponent(b)) {
                button = b;
                break;
            }
        Look below = look;
        if (button) {
            ownTint = tinted(ownTint, button->tint());
            if (button->showsDisabled()) {
                below.greyed = true;
                below.tint.a *= button->tint().a;
            } else if (button->pressed()) {
                // Shrink towards the centre: p' = c + (p - c) k, after the look above.
                Vec2 center = (corners[0] + corners[2]) * 0.5f;
                for (Vec2& c : corners) c = center + (c - center) * kPressedScale;
                below.scale = look.scale * kPressedScale;
                // Folds both shrinks into one: k(ps + o) + c(1 - k). With no look above and a
                // centre at x = 100, the offset is 100 * 0.06 = 6 and the centre maps to 100 *
                // 0.94 + 6 = 100, so it stays put.
                below.offset = look.offset * kPressedScale + center * (1 - kPressedScale);
            }
        }
        float pixelScale = std::fabs(t.lossyScale().y) * below.scale;
        for (const auto& c : object.components()) {
            auto* graphic = dynamic_cast<const Graphic*>(c.get());
            if (!graphic || !graphic->enabled()) continue;
            UIDrawItem item;
            item.image = dynamic_cast<const Image*>(graphic);
            item.text = dynamic_cast<const Text*>(graphic);
            if (!item.image && !item.text) continue;
            item.corners = corners;
            // An image on the button's own object takes the full button tint; a text there gets
            // what the children get, which is the button's alpha alone and only while it shows
            // disabled.
            item.color = tinted(graphic->color, item.image ? ownTint : below.tint);
            item.greyed = below.greyed;
            item.pixelScale = pixelScale;
            item.screenSize = screen_;
            if (item.color.a > 0) items_.push_back(item);
        }
        look = below;
    }
    for (const Transform* child : object.transform().children())
        walk(child->gameObject(), look, screenHeight);
}

}  // namespace rl
