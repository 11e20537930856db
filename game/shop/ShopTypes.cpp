/*
 * Puts the car shop, the background shop and the notice board into the type registry; Cell and
 * ScrollView are nested in both shops, so each of their bind calls passes its shop's name.
 */
#include "game/shop/ShopTypes.h"

#include "engine/core/Registry.h"
#include "game/shop/CarUnlockCheck.h"
#include "game/shop/Example01.h"
#include "game/shop/Example02.h"

namespace game {

void registerShopBehaviours(rl::TypeRegistry& r) {
    Example02::Cell::bind(r, "Example02");
    Example02::ScrollView::bind(r, "Example02");
    rl::bindClasses<Example02::Example02>(r);
    Example01::Cell::bind(r, "Example01");
    Example01::ScrollView::bind(r, "Example01");
    rl::bindClasses<Example01::Example01, CarUnlockCheck>(r);
}

}  // namespace game
