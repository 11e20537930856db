/*
 * Turns a collider's circles, polygons and paths into Box2D fixtures appended to the caller's
 * list. Points are mapped to body coordinates first, so the length tolerances apply after scaling.
 * Polygons then pass through convexPieces, which cleans the ring and cuts it up where needed;
 * paths pass through addPath, which builds an edge, loops or chains, or hands a long open line
 * back as stretches. buildStretch makes such a stretch solid with the same chain code that short
 * lines use. A degenerate part is logged and skipped, and the parts after it are still built.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace rl::physics {
namespace {

constexpr float kSlop = b2_linearSlop;

// Positive when b lies left of the ray from o to a, negative on its right; the size is twice the
// triangle's area. (0,0), (1,0), (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
float distanceSquared(Vec2 a, Vec2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
// Shoelace sum, positive for a counter-clockwise ring. The modulo closes the ring, so the first
// point must not be repeated at the end. The unit square sums to 2 and returns 1.
float signedArea(const std::vector<Vec2>& p) {
    float twice = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

// Drops a point too close to the one before it, going round the closed outline.
void weldRing(std::vector<Vec2>& p, float distance) {
    std::vector<Vec2> kept;
    // Distances run from the last kept point, not the last one seen, so a run of tiny steps still
    // yields a point once it has gone far enough.
    for (const Vec2& v : p)
        if (kept.empty() || distanceSquared(kept.back(), v) > distance * distance)
            kept.push_back(v);
    // The seam between end and start is checked apart. The tail goes and the first point stays, so
    // at least one point survives.
    while (kept.size() > 1 && distanceSquared(kept.front(), kept.back()) <= distance * distance)
        kept.pop_back();
    p = std::move(kept);
}

// Drops corners that lie on the line through their neighbours.
void dropCollinear(std::vector<Vec2>& p) {
    bool changed = true;
    // Erasing a corner gives its neighbours new neighbours, and the index then steps over the
    // corner that slid into the gap. Passes repeat until one removes nothing.
    while (changed && p.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const Vec2& prev = p[(i + p.size() - 1) % p.size()];
            const Vec2& next = p[(i + 1) % p.size()];
            float span = std::sqrt(distanceSquared(prev, next));
            // cross is span times the corner's height over the line, so this compares the height
            // with a quarter slop without dividing. A spike whose neighbours coincide has span 0
            // and cross 0, and goes too.
            if (std::fabs(cross(prev, p[i], next)) <= 0.25f * kSlop * span) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
}

// Needs a, b, c counter-clockwise. Points on the border count as inside.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// CreateFixture clones the shape, so callers may pass a local one. The definition is copied
// because `base` is shared by all fixtures of the collider.
b2Fixture* add(b2Body& body, const b2Shape& shape, const b2FixtureDef& base) {
    b2FixtureDef def = base;
    def.shape = &shape;
    return body.CreateFixture(&def);
}

// Box2D's chains are solid on their right only, with smooth joints between segments: the
// reversed chain holds on our left, and both together make a line solid both ways.
void addChains(b2Body& body, const std::vector<b2Vec2>& points, b2Vec2 before, b2Vec2 after,
               bool oneSided, const b2FixtureDef& base, std::vector<b2Fixture*>& out) {
    const int count = static_cast<int>(points.size());
    std::vector<b2Vec2> reversed(points.rbegin(), points.rend());
    b2ChainShape back;
    // Walking backwards, the point past the old end comes first, so the two ghost points swap
    // places as well.
    back.CreateChain(reversed.data(), count, after, before);
    out.push_back(add(body, back, base));
    if (oneSided) return;
    b2ChainShape forward;
    forward.CreateChain(points.data(), count, before, after);
    out.push_back(add(body, forward, base));
}

// `oneSided`: solid only on the left looking along `p`.
void addPath(b2Body& body, std::vector<b2Vec2> p, bool oneSided, const b2FixtureDef& base,
             std::vector<b2Fixture*>& out, const Who& who, std::vector<LineStretch>* stretches) {
    // Box2D refuses segments shorter than its linear slop.
    const float weld = 1.01f * kSlop;
    std::vector<b2Vec2> kept;
    for (const b2Vec2& v : p)
        if (kept.empty() || b2DistanceSquared(kept.back(), v) > weld * weld) kept.push_back(v);
    bool closed = false;
    // Closing takes three points besides the repeated one: A, B, C, A becomes a loop, while A, B,
    // A stays an open line there and back.
    while (kept.size() >= 4 && b2DistanceSquared(kept.front(), kept.back()) <= weld * weld) {
        kept.pop_back();
        closed = true;
    }
    if (kept.size() < 2) {
        log::error(who() + ": an edge needs two points apart");
        return;
    }
    // A two-sided edge blocks from both sides with one fixture. A one-sided segment goes on to the
    // chain code, as this shape would also block from the right.
    if (kept.size() == 2 && !oneSided) {
        b2EdgeShape edge;
        edge.SetTwoSided(kept[0], kept[1]);
        out.push_back(add(body, edge, base));
        return;
    }
    if (closed) {
        // Reversed, the loop is solid on the left of the given direction. The second pass turns it
        // back for the other side. CreateLoop joins last to first itself, hence the repeated point
        // was popped.
        std::reverse(kept.begin(), kept.end());
        for (int pass = 0; pass < (oneSided ? 1 : 2); ++pass) {
            if (pass == 1) std::reverse(kept.begin(), kept.end());
            b2ChainShape loop;
            loop.CreateLoop(kept.data(), static_cast<int>(kept.size()));
            out.push_back(add(body, loop, base));
        }
        return;
    }
    const std::size_t segments = kept.size() - 1;
    // Ghost points carry the end segments straight on, so an open end has no corner there: from
    // (0,0) to (1,0), `before` is (-1,0).
    b2Vec2 before = kept[0] + (kept[0] - kept[1]);
    b2Vec2 after = kept[segments] + (kept[segments] - kept[segments - 1]);
    // Up to 64 segments are built whole even when stretches were asked for. 65 segments become
    // stretches of 32, 32 and 1, and nothing is added to `out`.
    if (!stretches || segments <= 2 * kStretchSegments) {
        addChains(body, kept, before, after, oneSided, base, out);
        return;
    }
    for (std::size_t first = 0; first < segments; first += kStretchSegments) {
        std::size_t last = std::min(first + kStretchSegments, segments);
        LineStretch stretch;
        stretch.oneSided = oneSided;
        // At an inner cut the ghosts are the line's real neighbouring points, and both stretches
        // contain the cut point. Without this, bodies could catch where two stretches meet.
        stretch.before = fromB2(first == 0 ? before : kept[first - 1]);
        stretch.after = fromB2(last == segments ? after : kept[last + 1]);
        for (std::size_t i = first; i <= last; ++i) {
            stretch.points.push_back(fromB2(kept[i]));
            stretch.bounds.add(stretch.points.back());
        }
        stretches->push_back(std::move(stretch));
    }
}

}  // namespace

std::vector<std::vector<Vec2>> convexPieces(std::vector<Vec2> outline) {
    weldRing(outline, 0.5f * kSlop);
    dropCollinear(outline);
    if (outline.size() < 3) return {};
    // The sign gives the winding. The convexity test, the ear test and insideTriangle all rely on
    // the counter-clockwise order set below.
    float area = signedArea(outline);
    if (std::fabs(area) <= kSlop * kSlop) return {};
    if (area < 0) std::reverse(outline.begin(), outline.end());

    const std::size_t n = outline.size();
    bool convex = true;
    for (std::size_t i = 0; i < n && convex; ++i)
        convex = cross(outline[i], outline[(i + 1) % n], outline[(i + 2) % n]) > 0;
    if (convex && n <= static_cast<std::size_t>(b2_maxPolygonVertices)) return {outline};

    std::vector<std::vector<Vec2>> pieces;
    std::vector<Vec2> ring = outline;
    // Ear clipping: a cut removes one corner and yields one triangle, so an L of 6 corners gives 3
    // cuts plus the last ring, 4 triangles.
    while (ring.size() > 3) {
        bool cut = false;
        for (std::size_t i = 0; i < ring.size() && !cut; ++i) {
            const Vec2& a = ring[(i + ring.size() - 1) % ring.size()];
            const Vec2& b = ring[i];
            const Vec2& c = ring[(i + 1) % ring.size()];
            if (cross(a, b, c) <= 0) continue;  // a reflex corner is no ear
            bool empty = true;
            for (const Vec2& q : ring) {
                // Compared by address, so another corner at the same coordinates still counts as a
                // point that blocks the ear.
                if (&q == &a || &q == &b || &q == &c) continue;
                if (insideTriangle(q, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            // The triangle must be copied out before the erase, because a, b and c refer into
            // `ring`.
            pieces.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        // Triangles already cut are thrown away, so the caller gets no half-covered outline.
        if (!cut) return {};  // the outline crosses itself
    }
    pieces.push_back(ring);
    // Slivers left by nearly collinear corners carry no area Box2D can use.
    std::erase_if(pieces, [](const std::vector<Vec2>& t) {
        return std::fabs(signedArea(t)) <= kSlop * kSlop;
    });
    return pieces;
}

// Points and ghosts are already in body coordinates, so no map is applied here.
void buildStretch(b2Body& body, const LineStretch& stretch, const b2FixtureDef& base,
                  std::vector<b2Fixture*>& out) {
    std::vector<b2Vec2> points;
    points.reserve(stretch.points.size());
    for (const Vec2& v : stretch.points) points.push_back(toB2(v));
    addChains(body, points, toB2(stretch.before), toB2(stretch.after), stretch.oneSided, base, out);
}

void createFixtures(b2Body& body, const std::vector<ColliderShape>& parts, const Affine& map,
                    const b2FixtureDef& base, std::vector<b2Fixture*>& out, const Who& who,
                    std::vector<LineStretch>* stretches) {
    for (const ColliderShape& part : parts) {
        switch (part.kind) {
            case ColliderShape::Kind::Circle: {
                float sx = std::hypot(map[2], map[3]), sy = std::hypot(map[4], map[5]);
                // A circle cannot become an ellipse, so the larger axis scale wins: radius 1 under
                // scales 2 and 0.5 becomes 2. The negated test below also catches NaN.
                float radius = part.radius * std::max(sx, sy);
                if (!(radius > 0)) {
                    log::error(who() + ": a circle needs a radius above 0");
                    break;
                }
                b2CircleShape circle;
                circle.m_p = toB2(apply(map, part.center));
                circle.m_radius = radius;
                out.push_back(add(body, circle, base));
                break;
            }
            case ColliderShape::Kind::Polygon: {
                std::vector<Vec2> mapped;
                mapped.reserve(part.points.size());
                for (const Vec2& p : part.points) mapped.push_back(apply(map, p));
                // Splitting comes after mapping. A mirroring map flips the winding, and
                // convexPieces puts it right again.
                auto pieces = convexPieces(std::move(mapped));
                if (pieces.empty()) {
                    log::error(who() + ": the outline has no area or crosses itself");
                    break;
                }
                for (const auto& piece : pieces) {
                    std::vector<b2Vec2> corners;
                    for (const Vec2& p : piece) corners.push_back(toB2(p));
                    b2PolygonShape polygon;
                    polygon.Set(corners.data(), static_cast<int>(corners.size()));
                    out.push_back(add(body, polygon, base));
                }
                break;
            }
            case ColliderShape::Kind::Path: {
                std::vector<b2Vec2> mapped;
                mapped.reserve(part.points.size());
                for (const Vec2& p : part.points) mapped.push_back(toB2(apply(map, p)));
                // A mirroring map turns our left into the body's right.
                bool mirrored = map[2] * map[5] - map[3] * map[4] < 0;
                // Scale (-1, 1) has determinant -1, so the order is reversed to keep the solid
                // side. A two-sided path blocks both ways and needs no change.
                if (part.oneSided && mirrored) std::reverse(mapped.begin(), mapped.end());
                addPath(body, std::move(mapped), part.oneSided, base, out, who, stretches);
                break;
            }
        }
    }
}

}  // namespace rl::physics
