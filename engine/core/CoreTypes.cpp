#include "engine/core/CoreTypes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace rl {

void registerCoreTypes(TypeRegistry& r) {
    GameObject::bind(r);
    Component::bind(r);
    Transform::bind(r);
    Behaviour::bind(r);
}

}  // namespace rl
