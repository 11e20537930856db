#include "game/shop/SwipeStoreTypes.h"

#include "game/shop/Store.h"
#include "game/shop/Swipe.h"
#include "game/shop/SwipeDrag.h"

namespace game {

void registerSwipeStoreBehaviours(rl::TypeRegistry& r) {
    swipe::bind(r);
    SwipeDrag::bind(r);
    Store::bind(r);
}

}  // namespace game
