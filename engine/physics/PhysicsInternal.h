#pragma once
// Helpers shared by the physics sources (not for game code): conversions to Box2D, the
// transform maps that colliders bake, and the cheap change stamps of transform chains.
#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace rl::physics {

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// Degrees folded into (-180, 180].
inline float normalizeDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}
inline float degreesApart(float a, float b) {
    return std::fabs(normalizeDegrees(a - b));
}

// Positions equal up to float noise from going through the parent chain.
inline bool samePosition(Vec2 a, Vec2 b) {
    float tolerance = 1e-5f * (1 + std::fmax(std::fabs(a.x), std::fabs(a.y)));
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}
inline bool sameRotation(float a, float b) {
    return degreesApart(a, b) <= 1e-3f;
}

// Changes whenever a transform on the chain from `t` to its root changes its own values
// or its parent (each bumps that transform's version).
inline std::uint64_t chainStamp(const Transform& t) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* p = &t; p; p = p->parent()) {
        h = (h ^ p->version()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<std::uintptr_t>(p)) * 1099511628211ull;
    }
    return h;
}

// The same over the chain from `t` up to, not including, `stop`.
inline std::uint64_t chainStampBelow(const Transform& t, const Transform* stop) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* p = &t; p && p != stop; p = p->parent()) {
        h = (h ^ p->version()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<std::uintptr_t>(p)) * 1099511628211ull;
    }
    return h;
}

inline int depthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

// An affine map p -> o + L p, stored as {ox, oy, l00, l10, l01, l11} (L column-major).
using Affine = std::array<float, 6>;

inline Vec2 apply(const Affine& m, Vec2 p) {
    return {m[0] + m[2] * p.x + m[4] * p.y, m[1] + m[3] * p.x + m[5] * p.y};
}

// The map from a transform's own coordinates to the coordinates of a body placed at the
// world pose of `bodyTransform` (its position and rotation; its scale belongs to the map).
// Composed from the local values rather than by differencing world points, so it stays
// exact far from the origin.
inline Affine relativeMap(const Transform& t, const Transform& bodyTransform) {
    double l00 = 1, l10 = 0, l01 = 0, l11 = 1, ox = 0, oy = 0;
    for (const Transform* p = &t; p; p = p->parent()) {
        Vec3 s = p->localScale();
        double r = p->localRotation() * kDegToRad;
        double c = std::cos(r), sn = std::sin(r);
        // A = R S; L = A L; o = A o + position
        double a00 = c * s.x, a01 = -sn * s.y, a10 = sn * s.x, a11 = c * s.y;
        double n00 = a00 * l00 + a01 * l10, n01 = a00 * l01 + a01 * l11;
        double n10 = a10 * l00 + a11 * l10, n11 = a10 * l01 + a11 * l11;
        double nox = a00 * ox + a01 * oy + p->localPosition().x;
        double noy = a10 * ox + a11 * oy + p->localPosition().y;
        l00 = n00, l01 = n01, l10 = n10, l11 = n11, ox = nox, oy = noy;
    }
    // Into the body's frame: R(-theta) (world - bodyPosition).
    double theta = bodyTransform.rotation() * kDegToRad;
    double c = std::cos(theta), sn = std::sin(theta);
    double dx = 0, dy = 0;
    if (&t != &bodyTransform) {
        Vec3 bp = bodyTransform.position();
        dx = ox - bp.x;
        dy = oy - bp.y;
    }
    auto rx = [&](double x, double y) { return static_cast<float>(c * x + sn * y); };
    auto ry = [&](double x, double y) { return static_cast<float>(-sn * x + c * y); };
    return {rx(dx, dy), ry(dx, dy), rx(l00, l10), ry(l00, l10), rx(l01, l11), ry(l01, l11)};
}

inline bool sameMap(const Affine& a, const Affine& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-5f * (1 + std::fabs(a[i]))) return false;
    return true;
}

// Active once the hierarchy settles: every activeSelf up the chain (activeInHierarchy
// lags behind while a parent is being switched off) and no destroy asked for.
inline bool staysActive(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parentObject())
        if (!o->activeSelf() || o->destroyRequested()) return false;
    return true;
}

// The one error-log line for a refused input ("Rigidbody2D on Car/Body: refused a
// non-finite mass"); the text is only built when something is refused.
inline bool refused(bool acceptable, std::string_view type, const GameObject& object,
                    std::string_view what) {
    if (acceptable) return false;
    log::error(std::string(type) + " on " + object.path() + ": refused " + std::string(what));
    return true;
}

}  // namespace rl::physics
