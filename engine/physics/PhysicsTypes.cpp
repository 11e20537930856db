/*
 * Binds the physics components to a type registry, core types first, with Collider2D listed ahead
 * of the four shapes that derive from it.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace rl {

void registerPhysicsTypes(TypeRegistry& registry) {
    registerCoreTypes(registry);  // our bases; registering twice adds nothing
    bindClasses<Rigidbody2D, Collider2D, BoxCollider2D, CircleCollider2D, PolygonCollider2D,
                EdgeCollider2D, WheelJoint2D>(registry);
}

}  // namespace rl
