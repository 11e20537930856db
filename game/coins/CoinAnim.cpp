/*
 * Flies one coin from the start anchor to a random point near the target, then into the target,
 * where it pays. The legs are chained by tween callbacks: doAnimate, flyHome, land. The static
 * debt ties flyers together across loads: owe raises it, landings lower it, and Awake pays out
 * what an earlier load left.
 */
#include "game/coins/CoinAnim.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"
#include "game/GameServices.h"
#include "game/audio/SoundController.h"
#include "game/flow/Keys.h"

namespace game {

void CoinAnim::doAnimate() {
    if (!init_trans || !target_trans) return;
    rl::Transform& self = transform();
    // A zero offset under the start anchor puts the coin exactly there; the later move under the
    // target lets flyHome finish at local zero.
    self.setParent(init_trans.get(), true);
    self.setLocalPosition({0, 0, 0});
    self.setParent(target_trans.get(), true);
    self.setLocalScale({1, 1, 1});

    const rl::Vec3 at = self.position();
    const float x = rl::random().range(at.x - 1, at.x + 1);
    const float y = rl::random().range(at.y - 1, at.y + 1);
    rl::Ref<CoinAnim> flyer(this);
    rl::tween::move(gameObject(), {x, y, at.z}, kLegSeconds)
        .setEase(rl::Ease::Linear)
        .setOnComplete([flyer] {
            if (flyer) flyer->flyHome();
        });
}

void CoinAnim::flyHome() {
    rl::Ref<CoinAnim> flyer(this);
    rl::tween::moveLocal(gameObject(), {0, 0, 0}, kLegSeconds)
        .setEase(rl::Ease::Linear)
        .setOnComplete([flyer] {
            if (flyer) flyer->land();
        });
}

void CoinAnim::land() {
    transform().setLocalScale({0, 0, 0});
    // Stops at zero: with 20 owed, a second landing still pays 20 but cannot make the debt
    // negative, which would eat into the next reward.
    unpaidReward = std::max(0, unpaidReward - kCoinsPerFlyer);
    prefs().setInt(keys::kCoin, prefs().getInt(keys::kCoin) + kCoinsPerFlyer);
    if (SoundController::Instance) SoundController::Instance->OnCoinCollect();
}

void CoinAnim::owe(std::size_t flyers) {
    unpaidReward += kCoinsPerFlyer * static_cast<int>(flyers);
}

void CoinAnim::Awake() {
    if (unpaidReward <= 0) return;
    prefs().setInt(keys::kCoin, prefs().getInt(keys::kCoin) + unpaidReward);
    // The first flyer to wake clears the debt, so the others of the same load pay nothing more.
    unpaidReward = 0;
}

void CoinAnim::bind(rl::TypeRegistry& r) {
    r.add<CoinAnim, rl::Behaviour>("CoinAnim")
        .field("target_trans", &CoinAnim::target_trans)
        .field("init_trans", &CoinAnim::init_trans)
        .operation("doAnimate", &CoinAnim::doAnimate);
}

}  // namespace game
