/*
 * Hands the core classes to bindClasses, Component ahead of Behaviour, which registers on it.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace rl {

void registerCoreTypes(TypeRegistry& r) {
    bindClasses<GameObject, Component, Transform, Behaviour>(r);
}

}  // namespace rl
