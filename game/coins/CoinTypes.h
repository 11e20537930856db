#pragma once
namespace rl {
class TypeRegistry;
}
namespace game {
// CoinCollect, CoinsList, CoinChecker and CoinAnim; each registers itself in its bind().
void registerCoinBehaviours(rl::TypeRegistry& registry);
}  // namespace game
