#pragma once
// Registers the physics components with the type registry, under the names scene files
// use: Rigidbody2D, Collider2D, BoxCollider2D, CircleCollider2D, PolygonCollider2D,
// EdgeCollider2D, WheelJoint2D. Every field is a property whose setter acts at once, so
// the scene loader, the driver and game code all go the same way.
namespace rl {

class TypeRegistry;

void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace rl
