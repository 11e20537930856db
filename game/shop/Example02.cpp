/*
 * Runs the car shop, where a car stays locked until paid for with coins or, if marked in
 * IsMitterCheck, reached by the best distance. Awake turns the saved keys into `items`, the click
 * rule unlocks or chooses an entry and saves the result, and PlayGame builds the car from the
 * saved choice. A price is therefore coins or metres depending on byDistance, which has to be
 * asked before the number is compared or shown.
 */
#include "game/shop/Example02.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/GameServices.h"
#include "game/audio/SoundController.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/Keys.h"
#include "game/scenery/BackGraundManager.h"

namespace game::Example02 {

namespace {
std::string carKey(int index) {
    return keys::kCarOwned + std::to_string(index);
}
}  // namespace

Example02::Example02()
    : ShopScreen({keys::kCarOwned, keys::kCarSelected, keys::kLivePlayer, "car"}) {}

void Example02::Awake() {
    showSavedBackdrop();
    Instance = this;
    prefs().setInt(carKey(0), 1);  // car 0 is always unlocked
    repairBalance();
    const int count = entryCount(PlayersList.size());
    repairSelection(count);
    const int best = prefs().getInt(keys::kBest);
    for (int i = 0; i < count; ++i) {
        const int price = CarPrice[static_cast<std::size_t>(i)];
        // Distance cars are granted before owned() reads the key on the next lines: with a best of
        // 60, a price of 50 opens and one of 80 stays as saved. The key is set here but not
        // cleared.
        if (byDistance(i) && best >= price) prefs().setInt(carKey(i), 1);
        items.push_back({price, CarImages[static_cast<std::size_t>(i)], !owned(i)});
    }
}

std::string Example02::priceText(int index) const {
    const int price = items[static_cast<std::size_t>(index)].Price;
    return byDistance(index) ? "REACH " + std::to_string(price) + "M"
                             : std::to_string(price) + " Coins";
}

void ItemClick::OnClick(int index) {
    Example02* shop = Example02::Instance.get();
    if (!shop) return;
    shop->CurontIndex = index;
    if (!shop->valid(index)) return;
    const ItemData& entry = shop->items[static_cast<std::size_t>(index)];
    if (!entry.IsLock) return shop->markChosen(index);
    if (shop->byDistance(index)) {
        // No coins are taken on this path, and a best equal to the price is enough.
        if (prefs().getInt(keys::kBest) < entry.Price) return;
    } else {
        const int coins = prefs().getInt(keys::kCoin);
        if (coins < entry.Price) return;
        if (SoundController::Instance) SoundController::Instance->OnReword();
        prefs().setInt(keys::kCoin, coins - entry.Price);
    }
    shop->markBought(index);
}

void Example02::PlayGame() {
    shop::clickSound();
    // The old car is looked up before the new one takes the name "Player", so the search cannot
    // hit the new one.
    if (rl::GameObject* old = engine().findObject("Player")) engine().destroy(old);
    const int live = prefs().getInt(keys::kLivePlayer);
    if (live >= 0 && live < static_cast<int>(PlayersList.size()) &&
        PlayersList[static_cast<std::size_t>(live)]) {
        const rl::Template* chosen = PlayersList[static_cast<std::size_t>(live)];
        if (rl::GameObject* car = engine().instantiate(*chosen)) {
            car->setName("Player");
            if (FollowCamera::instance) FollowCamera::instance->target = &car->transform();
        }
        // The first place of that template in the list.
        const auto first = std::find(PlayersList.begin(), PlayersList.end(), chosen);
        // If the list holds the same template at 2 and 5, a saved 5 becomes 2.
        prefs().setInt(keys::kLivePlayer, static_cast<int>(first - PlayersList.begin()));
    }
    FollowCamera::Retry = 0;
    if (BackGraundManager::Instance) BackGraundManager::Instance->setBg();
    engine().loadScene(0);
}

void Example02::bind(rl::TypeRegistry& r) {
    bindScreen<Example02>(r, "Example02").field("IsMitterCheck", &Example02::IsMitterCheck);
}

}  // namespace game::Example02
