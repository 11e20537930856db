/*
 * Keeps a line or closed loop of points and turns it on demand into the outline to draw, either
 * straight between points or smoothed by a curve through them. Setters that change the outline
 * only mark it stale, and sampledOutline() rebuilds it at the next call, so several changes in a
 * row cost one rebuild. Refused values leave the old ones in place.
 */
#include "engine/render/SpriteShape.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Checks.h"

namespace rl {

void SpriteShape::setPoints(std::vector<Vec2> points) {
    // One point that isn't finite refuses the whole list, so the shape never holds half of a new
    // one.
    for (Vec2 p : points)
        if (!detail::acceptFinite(isFinite(p), "SpriteShape points", warned_)) return;
    points_ = std::move(points);
    outlineDirty_ = true;
}

void SpriteShape::setClosed(bool closed) {
    // Decides both how the curve treats its ends and whether the first point is repeated, so the
    // outline must be rebuilt.
    closed_ = closed;
    outlineDirty_ = true;
}

void SpriteShape::setSmooth(bool smooth) {
    smooth_ = smooth;
    outlineDirty_ = true;
}

void SpriteShape::setDetail(int samples) {
    if (samples < 1 || samples > 64) {
        log::error("SpriteShape detail: must be 1..64, got " + std::to_string(samples));
        return;
    }
    detail_ = samples;
    outlineDirty_ = true;
}

void SpriteShape::setEdgeHeight(float height) {
    if (!detail::acceptFinite(isFinite(height), "SpriteShape edgeHeight", warned_)) return;
    if (height < 0) return log::error("SpriteShape edgeHeight: must not be negative");
    // The outline doesn't depend on this height, so it isn't marked stale.
    edgeHeight_ = height;
}

void SpriteShape::setColor(Color color) {
    if (detail::acceptFinite(detail::finiteColor(color), "SpriteShape colour", warned_))
        color_ = color;
}

namespace {
// Uniform Catmull-Rom between p1 and p2.
Vec2 catmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    auto axis = [&](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                       (3 * b - a - 3 * c + d) * t3);
    };
    return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}
}  // namespace

// The reference is to the kept outline, whose contents change when a call follows a change to the
// shape.
const std::vector<Vec2>& SpriteShape::sampledOutline() const {
    if (!outlineDirty_) return outline_;
    outlineDirty_ = false;
    outline_.clear();
    const int n = static_cast<int>(points_.size());
    // A curve needs two points, so a single one or none is copied as it is, as are the points of a
    // shape that isn't smooth.
    if (n < 2 || !smooth_) {
        outline_ = points_;
    } else {
        // Open ends repeat their end point as the outer control point.
        auto at = [&](int i) {
            // Wraps round the loop. The added n is for negative indexes, as % keeps the sign: with
            // 4 points, -1 gives 3 and 5 gives 1.
            if (closed_) return points_[static_cast<std::size_t>(((i % n) + n) % n)];
            return points_[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
        };
        // A loop has one more segment, from the last point back to the first.
        const int segments = closed_ ? n : n - 1;
        // Samples start at each segment's first point and stop short of its last, which the next
        // segment adds, so no joint is doubled.
        for (int s = 0; s < segments; ++s)
            for (int k = 0; k < detail_; ++k)
                outline_.push_back(catmullRom(at(s - 1), at(s), at(s + 1), at(s + 2),
                                              static_cast<float>(k) / static_cast<float>(detail_)));
        // No segment follows the last one of an open line, so its end is added here. Four points
        // at detail 8 give 3 * 8 + 1 = 25 samples.
        if (!closed_) outline_.push_back(points_.back());
    }
    // Repeats the first point to close the loop, for straight shapes too. A user of the outline
    // need not join the ends itself.
    if (closed_ && n >= 2) outline_.push_back(outline_.front());
    return outline_;
}

void SpriteShape::appendDrawItem(std::vector<DrawItem>& list) const {
    // Fewer than two points make no line, so nothing is listed.
    if (points_.size() < 2) return;
    DrawItem item = baseItem();
    item.shape = this;
    list.push_back(item);
}

void SpriteShape::bind(TypeRegistry& r) {
    // Writes by name go through the setters, so they get the same checks and mark the outline
    // stale just as calls from code do.
    r.add<SpriteShape, Drawable>("SpriteShape")
        .property<std::vector<Vec2>>(
            "points", [](SpriteShape& s) { return s.points(); },
            [](SpriteShape& s, const std::vector<Vec2>& v) { s.setPoints(v); })
        .property<bool>(
            "closed", [](SpriteShape& s) { return s.closed(); },
            [](SpriteShape& s, const bool& v) { s.setClosed(v); })
        .property<bool>(
            "smooth", [](SpriteShape& s) { return s.smooth(); },
            [](SpriteShape& s, const bool& v) { s.setSmooth(v); })
        .property<int>(
            "detail", [](SpriteShape& s) { return s.detail(); },
            [](SpriteShape& s, const int& v) { s.setDetail(v); })
        .property<const Sprite*>(
            "fill", [](SpriteShape& s) { return s.fill(); },
            [](SpriteShape& s, const Sprite* const& v) { s.setFill(v); })
        .property<const Sprite*>(
            "edge", [](SpriteShape& s) { return s.edge(); },
            [](SpriteShape& s, const Sprite* const& v) { s.setEdge(v); })
        .property<float>(
            "edgeHeight", [](SpriteShape& s) { return s.edgeHeight(); },
            [](SpriteShape& s, const float& v) { s.setEdgeHeight(v); })
        .property<Color>(
            "color", [](SpriteShape& s) { return s.color(); },
            [](SpriteShape& s, const Color& v) { s.setColor(v); });
}

}  // namespace rl
