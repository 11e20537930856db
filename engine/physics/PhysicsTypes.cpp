#include "engine/physics/PhysicsTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace rl {

void registerPhysicsTypes(TypeRegistry& registry) {
    registerCoreTypes(registry);  // our bases; registering twice adds nothing
    Rigidbody2D::bind(registry);
    Collider2D::bind(registry);
    BoxCollider2D::bind(registry);
    CircleCollider2D::bind(registry);
    PolygonCollider2D::bind(registry);
    EdgeCollider2D::bind(registry);
    WheelJoint2D::bind(registry);
}

}  // namespace rl
