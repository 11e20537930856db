/*
 * Hands the coin behaviours to the type registry in one call, through their own bind functions.
 */
#include "game/coins/CoinTypes.h"

#include "engine/core/Registry.h"
#include "game/coins/CoinAnim.h"
#include "game/coins/CoinCollect.h"

namespace game {

void registerCoinBehaviours(rl::TypeRegistry& r) {
    rl::bindClasses<CoinCollect, CoinsList, CoinChecker, CoinAnim>(r);
}

}  // namespace game
