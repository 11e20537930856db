#pragma once
// Small lookups on scene objects that the run controller and the egg share.
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

// The rigid body on an object, or nullptr (also for no object).
inline rl::Rigidbody2D* bodyOf(rl::GameObject* object) {
    return object ? object->getComponent<rl::Rigidbody2D>() : nullptr;
}

// Child `index` of an object, or nullptr.
inline rl::GameObject* childObject(rl::GameObject& parent, int index) {
    rl::Transform* child = parent.transform().child(index);
    return child ? &child->gameObject() : nullptr;
}

}  // namespace game
