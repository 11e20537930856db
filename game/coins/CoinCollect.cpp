/*
 * Gives each coin a random look and, when the car touches it, plays the feedback and adds the
 * coin's price to the saved wallet. CoinChecker copies that saved number to a label each frame, so
 * the two classes meet only in the stored value. CoinsList just holds references to coins.
 */
#include "game/coins/CoinCollect.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/GameServices.h"
#include "game/audio/SoundController.h"
#include "game/audio/VibrationController.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/Keys.h"
#include "game/services/FireBaseCheck.h"
#include "game/services/GoogleAds.h"

namespace game {

void CoinCollect::Start() {
    // Without looks rnd keeps its 0, so the coin is still worth the first price, if there is one.
    if (CoinsImg.empty()) return;
    // One index serves both lists, so CoinsImg and CoinsPrice must be in the same order.
    rnd = rl::random().range(0, static_cast<int>(CoinsImg.size()));
    if (auto* renderer = gameObject().getComponent<rl::SpriteRenderer>())
        renderer->setSprite(CoinsImg[static_cast<std::size_t>(rnd)]);
}

void CoinCollect::OnTriggerEnter2D(rl::Collider2D& other) {
    if (FollowCamera::GameOver) return;
    if (other.gameObject().layer() != kCarLayer) return;
    // The trigger area switched off marks a collected coin (several car colliders may
    // enter in one physics step).
    auto* trigger = gameObject().getComponent<rl::Collider2D>();
    if (!trigger || !trigger->enabled()) return;

    if (prefs().getFloat(keys::kVibrateOff) == 0.0f && VibrationController::Instance)
        VibrationController::Instance->OnSoft();
    // FollowCamera::Awake resets this flag, so the banner is asked for at most once per scene
    // load, on the first pickup.
    if (prefs().getInt(keys::kFirstCoin) == 0) {
        prefs().setInt(keys::kFirstCoin, 1);
        if (FireBaseCheck::IsAdsOn && FireBaseCheck::IsGoogleAds && GoogleAds::instance)
            GoogleAds::instance->ShowTopBanner(false);
    }
    trigger->setEnabled(false);
    if (SoundController::Instance) SoundController::Instance->OnCoinCollect();

    rl::tween::fade(gameObject(), 0.0f, 1.5f).setEase(rl::Ease::QuadOut);
    const rl::Vec3 at = transform().position();
    rl::tween::move(gameObject(), {at.x + 2, at.y + 1, 0}, 0.5f).setEase(rl::Ease::CubicOut);

    const std::size_t index = static_cast<std::size_t>(rnd);
    // A look without a price pays 0 instead of reading past the end: with three looks and two
    // prices, look 2 is worth nothing.
    const int value = index < CoinsPrice.size() ? CoinsPrice[index] : 0;
    prefs().setInt(keys::kCoin, prefs().getInt(keys::kCoin) + value);
}

void CoinChecker::Update() {
    if (LiveScore) LiveScore->text = std::to_string(prefs().getInt(keys::kCoin));
}

void CoinCollect::bind(rl::TypeRegistry& r) {
    r.add<CoinCollect, rl::Behaviour>("CoinCollect")
        .field("CoinsImg", &CoinCollect::CoinsImg)
        .field("CoinsPrice", &CoinCollect::CoinsPrice)
        .field("rnd", &CoinCollect::rnd);
}

void CoinsList::bind(rl::TypeRegistry& r) {
    r.add<CoinsList, rl::Behaviour>("CoinsList")
        .field("FloreLineParts_1_Coins", &CoinsList::FloreLineParts_1_Coins);
}

void CoinChecker::bind(rl::TypeRegistry& r) {
    r.add<CoinChecker, rl::Behaviour>("CoinChecker").field("LiveScore", &CoinChecker::LiveScore);
}

}  // namespace game
