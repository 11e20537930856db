/*
 * Places a sprite in the world through its object's transform and offers it for drawing. Flips are
 * applied in the sprite's own units before the transform, and bounds() goes through the same
 * toWorld(), so the box follows them. The sprite is held by plain pointer and not owned, so it
 * must outlive its use here; without one, nothing is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Checks.h"

namespace rl {

void SpriteRenderer::setColor(Color c) {
    // A colour with a channel that isn't finite is refused and the old one stays.
    if (!detail::acceptFinite(detail::finiteColor(c), "SpriteRenderer colour", warned_)) return;
    color_ = c;
}

Vec2 SpriteRenderer::size() const {
    if (!sprite_) return {};
    Vec3 scale = transform().lossyScale();
    return {sprite_->size().x * std::fabs(scale.x), sprite_->size().y * std::fabs(scale.y)};
}

Vec2 SpriteRenderer::toWorld(Vec2 local) const {
    // Mirrors about the pivot, the origin of local units, so a sprite with an off-centre pivot
    // also shifts to the other side of it.
    if (flipX_) local.x = -local.x;
    if (flipY_) local.y = -local.y;
    return transform().transformPoint({local.x, local.y, 0}).xy();
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite_) return {transform().position().xy(), {}};
    Bounds local = sprite_->bounds();
    Vec2 lo = local.min(), hi = local.max();
    const Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    // Starting from a real corner, not from zero, keeps the world origin out of the box.
    Vec2 min = toWorld(corners[0]), max = min;
    for (Vec2 c : corners) {
        Vec2 w = toWorld(c);
        min = {std::min(min.x, w.x), std::min(min.y, w.y)};
        max = {std::max(max.x, w.x), std::max(max.y, w.y)};
    }
    // Bounds takes a centre and half sizes: corners spanning x 2..6 give centre 4 and half width
    // 2.
    return {(min + max) * 0.5f, (max - min) * 0.5f};
}

void SpriteRenderer::appendDrawItem(std::vector<DrawItem>& list) const {
    if (!sprite_) return;
    DrawItem item = baseItem();
    // The item points back at this renderer, so it must be used while the renderer lives.
    item.sprite = this;
    list.push_back(item);
}

void SpriteRenderer::bind(TypeRegistry& r) {
    r.add<SpriteRenderer, Drawable>("SpriteRenderer")
        .property<const Sprite*>(
            "sprite", [](SpriteRenderer& s) { return s.sprite(); },
            [](SpriteRenderer& s, const Sprite* const& v) { s.setSprite(v); })
        .property<Color>(
            "color", [](SpriteRenderer& s) { return s.color(); },
            [](SpriteRenderer& s, const Color& v) { s.setColor(v); })
        .property<bool>(
            "flipX", [](SpriteRenderer& s) { return s.flipX(); },
            [](SpriteRenderer& s, const bool& v) { s.setFlipX(v); })
        .property<bool>(
            "flipY", [](SpriteRenderer& s) { return s.flipY(); },
            [](SpriteRenderer& s, const bool& v) { s.setFlipY(v); })
        .property<Vec2>("size", [](SpriteRenderer& s) { return s.size(); })
        .property<std::vector<Vec2>>("bounds", [](SpriteRenderer& s) {
            // Two points, lowest corner first. Like "size", it has no setter, being worked out
            // from sprite and transform.
            Bounds b = s.bounds();
            return std::vector<Vec2>{b.min(), b.max()};
        });
}

}  // namespace rl
