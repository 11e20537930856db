#include "game/coins/CoinTypes.h"

#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "game/coins/CoinAnim.h"
#include "game/coins/CoinCollect.h"

namespace game {

void registerCoinBehaviours(rl::TypeRegistry& r) {
    r.add<CoinCollect, rl::Behaviour>("CoinCollect")
        .field("CoinsImg", &CoinCollect::CoinsImg)
        .field("CoinsPrice", &CoinCollect::CoinsPrice)
        .field("rnd", &CoinCollect::rnd);
    r.add<CoinsList, rl::Behaviour>("CoinsList")
        .field("FloreLineParts_1_Coins", &CoinsList::FloreLineParts_1_Coins);
    r.add<CoinChecker, rl::Behaviour>("CoinChecker").field("LiveScore", &CoinChecker::LiveScore);
    r.add<CoinAnim, rl::Behaviour>("CoinAnim")
        .field("target_trans", &CoinAnim::target_trans)
        .field("init_trans", &CoinAnim::init_trans)
        .operation("doAnimate", &CoinAnim::doAnimate);
}

}  // namespace game
