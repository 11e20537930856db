#pragma once
// An axis-aligned box, for the physics module's own bookkeeping in headers that keep
// Box2D out (inside the .cpp files Box2D's b2AABB is at hand too).
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace rl::physics {

struct Box {
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};  // empty until a point is added

    void add(Vec2 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Box grown(float by) const { return {lo - Vec2{by, by}, hi + Vec2{by, by}}; }
    bool overlaps(const Box& o) const {
        return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y;
    }
    bool contains(const Box& o) const {
        return lo.x <= o.lo.x && lo.y <= o.lo.y && o.hi.x <= hi.x && o.hi.y <= hi.y;
    }
};

}  // namespace rl::physics
