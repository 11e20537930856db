#pragma once
namespace rl {
class TypeRegistry;
}
namespace game {
// CoinCollect, CoinsList, CoinChecker and CoinAnim.
void registerCoinBehaviours(rl::TypeRegistry& registry);
}  // namespace game
