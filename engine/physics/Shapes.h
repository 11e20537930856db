#pragma once
// Internal to the physics module: Box2D fixtures from a collider's outline pieces.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsInternal.h"

namespace rl::physics {

// Open lines of more segments than this are cut into stretches of this many when the caller
// asks for stretches, so that a long floor costs the world only what lies near moving bodies.
constexpr std::size_t kStretchSegments = 32;

// Names the collider in an error line; asked only when there is one to write.
using Who = std::function<std::string()>;

// Creates the fixtures for `parts` on `body`, each point mapped by `map` (collider to body
// coordinates). A degenerate piece makes no fixture and writes one error-log line naming
// `who()`. Given `stretches`, long open lines go there in stretches instead of being built.
void createFixtures(b2Body& body, const std::vector<ColliderShape>& parts, const Affine& map,
                    const b2FixtureDef& base, std::vector<b2Fixture*>& out, const Who& who,
                    std::vector<LineStretch>* stretches = nullptr);

// Builds one stretch of a line on `body`.
void buildStretch(b2Body& body, const LineStretch& stretch, const b2FixtureDef& base,
                  std::vector<b2Fixture*>& out);

// Convex pieces of at most 8 corners covering a simple polygon: the outline itself when it
// is convex and small enough, else triangles cut off one ear at a time. Repeated and
// collinear corners are dropped first. Empty when nothing with an area is left or the
// outline crosses itself.
std::vector<std::vector<Vec2>> convexPieces(std::vector<Vec2> outline);

}  // namespace rl::physics
