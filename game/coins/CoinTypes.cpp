#include "game/coins/CoinTypes.h"

#include "game/coins/CoinAnim.h"
#include "game/coins/CoinCollect.h"

namespace game {

void registerCoinBehaviours(rl::TypeRegistry& r) {
    CoinCollect::bind(r);
    CoinsList::bind(r);
    CoinChecker::bind(r);
    CoinAnim::bind(r);
}

}  // namespace game
