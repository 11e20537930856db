/*
 * Puts the carousel, its drag area and the store into the type registry through one bindClasses
 * call.
 */
#include "game/shop/SwipeStoreTypes.h"

#include "engine/core/Registry.h"
#include "game/shop/Store.h"
#include "game/shop/Swipe.h"
#include "game/shop/SwipeDrag.h"

namespace game {

void registerSwipeStoreBehaviours(rl::TypeRegistry& r) {
    rl::bindClasses<swipe, SwipeDrag, Store>(r);
}

}  // namespace game
