/*
 * Carries out the steps both shops share: checking saved data at start-up, keeping label, button
 * look and backdrop in step, and recording purchases and choices. Preferences are the lasting
 * record; `items` holds the lock flags the list draws from, and CurontIndex the entry the select
 * button acts on. The repair steps and entryCount belong before a shop fills `items`, and an index
 * must pass valid() before it reaches markBought or markChosen, since markBought indexes `items`
 * unchecked.
 */
#include "game/shop/ShopScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/GameServices.h"
#include "game/audio/SoundController.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/Keys.h"
#include "game/services/FireBaseCheck.h"
#include "game/services/GoogleAds.h"

namespace game::shop {

namespace {
std::string key(const char* prefix, int index) {
    return prefix + std::to_string(index);
}
}  // namespace

void clickSound() {
    if (SoundController::Instance) SoundController::Instance->OnButtonTap();
}

void showTopBanner() {
    if (FireBaseCheck::IsAdsOn && FireBaseCheck::IsGoogleAds && GoogleAds::instance)
        GoogleAds::instance->ShowTopBanner(true);
}

void ShopScreenBase::GoHOme() {
    if (GoogleAds::instance) GoogleAds::instance->DestroyBannerAd();
    clickSound();
    leaving();
    engine().loadScene(0);
}

void ShopScreenBase::GoCar() {
    clickSound();
    FollowCamera* run = FollowCamera::instance.get();
    if (!run) return;
    // Each shop is one of the run controller's two shop panels.
    const bool carShop = run->StorePanel.get() == &gameObject();
    // A screen that is not StorePanel is taken to be StagePanel, so both shops share this one
    // handler and it swaps in either direction.
    rl::GameObject* hide = carShop ? run->StorePanel.get() : run->StagePanel.get();
    rl::GameObject* show = carShop ? run->StagePanel.get() : run->StorePanel.get();
    if (hide) hide->setActive(false);
    if (show) show->setActive(true);
}

void ShopScreenBase::showSavedBackdrop() {
    // showBackdrop returns early while this is unset, so the lookup comes first.
    StoreBgImage = gameObject().getComponent<rl::Image>();
    showBackdrop(prefs().getInt(keys::kLiveBack));
}

void ShopScreenBase::showBackdrop(int theme) {
    if (!StoreBgImage) return;
    if (theme < 0 || theme >= static_cast<int>(BGImages.size())) {
        rl::log::error("LiveBack " + std::to_string(theme) + " has no shop backdrop of the " +
                       std::to_string(BGImages.size()) + "; the backdrop stays as it is");
        return;
    }
    StoreBgImage->sprite = BGImages[static_cast<std::size_t>(theme)];
}

bool ShopScreenBase::owned(int index) const {
    const int value = prefs().getInt(key(keys_.owned, index));
    if (value != 0 && value != 1)
        rl::log::error(key(keys_.owned, index) + " holds " + std::to_string(value) +
                       ", not 0 or 1; " + keys_.what + " " + std::to_string(index) +
                       " stays locked");
    return value == 1;
}

// With 1, 3 and 4 marked and a saved choice of 3, the keys of 1 and 4 are cleared; with a saved
// choice of 7, all three are. A single mark is left alone even when it differs from the saved
// choice.
void ShopScreenBase::repairSelection(int count) const {
    std::vector<int> marked;
    for (int i = 0; i < count; ++i)
        if (prefs().getInt(key(keys_.selected, i)) == 1) marked.push_back(i);
    if (marked.size() <= 1) return;
    const int live = prefs().getInt(keys_.live);
    const bool keep = std::find(marked.begin(), marked.end(), live) != marked.end();
    std::string list;
    for (int i : marked) list += (list.empty() ? "" : ", ") + std::to_string(i);
    rl::log::error(std::string(keys_.selected) + " is 1 for " + keys_.what + "s " + list +
                   (keep ? "; keeping " + std::string(keys_.what) + " " + std::to_string(live) +
                               ", the saved choice"
                         : "; none is the saved choice, so none stays selected"));
    for (int i : marked)
        if (!keep || i != live) prefs().setInt(key(keys_.selected, i), 0);
}

void ShopScreenBase::repairBalance() {
    const int coins = prefs().getInt(keys::kCoin);
    if (coins >= 0) return;
    rl::log::error("coin " + std::to_string(coins) +
                   " is below zero; the balance starts again at 0");
    prefs().setInt(keys::kCoin, 0);
}

int ShopScreenBase::entryCount(std::size_t required) const {
    // The shortest list sets the count, so an index below it fits all three: 12 required, 12
    // images and 10 prices give 10 and an error line. Surplus prices alone are ignored without
    // one.
    const std::size_t count = std::min({required, CarImages.size(), CarPrice.size()});
    if (count < required || count < CarImages.size())
        rl::log::error(gameObject().path() + ": the shop's lists differ in length; showing " +
                       std::to_string(count) + " " + keys_.what + "s");
    return static_cast<int>(count);
}

void ShopScreenBase::setLook(Look look) {
    if (SelecteButtonBG && static_cast<std::size_t>(look) < SelectedImages.size())
        SelecteButtonBG->sprite = SelectedImages[static_cast<std::size_t>(look)];
}

// The list calls this when its selection moves, not when the selected entry is bought or chosen,
// so markBought and markChosen refresh the label and look themselves.
void ShopScreenBase::OnSelectionChanged(int index) {
    CurontIndex = index;
    if (!valid(index)) return;
    std::string text;
    if (items[static_cast<std::size_t>(index)].IsLock) {
        text = priceText(index);
        setLook(kLookLocked);
    } else if (prefs().getInt(key(keys_.selected, index)) == 1) {
        text = kSelectedText;
        setLook(kLookSelected);
    } else {
        text = kUnlockedText;
        setLook(kLookUnlocked);
    }
    if (selectedItemInfo) selectedItemInfo->text = text;
}

void ShopScreenBase::markBought(int index) {
    prefs().setInt(key(keys_.owned, index), 1);
    items[static_cast<std::size_t>(index)].IsLock = false;
    if (selectedItemInfo) selectedItemInfo->text = kUnlockedText;
    // The lock flag must already be cleared here, as the list is redrawn from `items`.
    redraw();
    setLook(kLookUnlocked);
    if (BlastParty) BlastParty->play();
}

void ShopScreenBase::markChosen(int index) {
    // Clearing the key of every entry first leaves one of them at 1, whichever was chosen before.
    for (int a = 0; a < static_cast<int>(items.size()); ++a)
        prefs().setInt(key(keys_.selected, a), 0);
    prefs().setInt(key(keys_.selected, index), 1);
    prefs().setInt(keys_.live, index);
    if (selectedItemInfo) selectedItemInfo->text = kSelectedText;
    setLook(kLookSelected);
}

}  // namespace game::shop
