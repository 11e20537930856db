/*
 * Runs the theme shop: start-up settles the saved ownership keys and turns them into the `items`
 * the list shows, and a tap either spends coins to unlock a theme or saves it as the choice.
 * Buying does not choose, so a fresh purchase needs a second tap. Preferences hold the lasting
 * state and `items` mirrors the locks, so Awake has to finish before Start hands `items` to the
 * list.
 */
#include "game/shop/Example01.h"

#include <string>

#include "game/GameServices.h"
#include "game/audio/SoundController.h"
#include "game/flow/Keys.h"
#include "game/scenery/BackGraundManager.h"
#include "game/services/FireBaseCheck.h"

namespace game::Example01 {

namespace {
std::string themeKey(int index) {
    return keys::kBackOwned + std::to_string(index);
}

void applySavedTheme() {
    if (BackGraundManager::Instance) BackGraundManager::Instance->setBg();
}
}  // namespace

Example01::Example01()
    : ShopScreen({keys::kBackOwned, keys::kBackSelected, keys::kLiveBack, "theme"}) {}

void Example01::Awake() {
    Instance = this;
    showSavedBackdrop();
    prefs().setInt(themeKey(0), 1);  // theme 0 is always unlocked
    // Theme 10 is free while the switch is on; bought, it stays.
    if (FireBaseCheck::IsHollow)
        prefs().setInt(themeKey(kSwitchTheme), 1);
    else if (prefs().getInt(keys::kBackBought10) != 1)
        prefs().setInt(themeKey(kSwitchTheme), 0);
    repairBalance();
    const int count = entryCount(CarImages.size());
    repairSelection(count);
    // owned() reads the keys written above, so those writes have to come before this loop.
    for (int i = 0; i < count; ++i)
        items.push_back({CarPrice[static_cast<std::size_t>(i)],
                         CarImages[static_cast<std::size_t>(i)], !owned(i)});
}

std::string Example01::priceText(int index) const {
    return std::to_string(items[static_cast<std::size_t>(index)].Price) + " Coins";
}

void ItemClick2::OnClick(int index) {
    Example01* shop = Example01::Instance.get();
    if (!shop) return;
    shop->CurontIndex = index;
    if (!shop->valid(index)) return;
    const ItemData& entry = shop->items[static_cast<std::size_t>(index)];
    if (entry.IsLock) {
        const int coins = prefs().getInt(keys::kCoin);
        // An exact balance is enough: 100 coins buy a price of 100 and leave 0, while 99 return
        // with nothing changed but CurontIndex.
        if (coins < entry.Price) return;
        if (SoundController::Instance) SoundController::Instance->OnReword();
        prefs().setInt(keys::kCoin, coins - entry.Price);
        // Awake clears theme 10's ownership key when the switch is off, unless this second key
        // holds 1.
        if (index == Example01::kSwitchTheme) prefs().setInt(keys::kBackBought10, 1);
        shop->markBought(index);
        return;
    }
    shop->markChosen(index);
    shop->showBackdrop(index);
    // The music follows the choice at once: the manager learns the theme first.
    if (BackGraundManager* manager = BackGraundManager::Instance.get()) {
        manager->LiveBack = index;
        manager->SetSound();
    }
}

void Example01::leaving() {
    applySavedTheme();
}

void Example01::PlayGame() {
    shop::clickSound();
    applySavedTheme();
    engine().loadScene(0);
}

void Example01::bind(rl::TypeRegistry& r) {
    bindScreen<Example01>(r, "Example01");
}

}  // namespace game::Example01
