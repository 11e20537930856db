#include "game/shop/CarUnlockCheck.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "game/GameServices.h"
#include "game/audio/SoundController.h"
#include "game/flow/Keys.h"

namespace game {

namespace {

struct Band {
    int from;          // best distance in metres that enters the band
    const char* key;   // set once the band was announced
    int car;           // the car shop list's car it grants ("CAR" + n)
    const char* next;  // the board's text once announced; none in the last band
};

// The grants are the car shop list's: its distance cars are priced at these bands. The
// carousel and the store screen keep no "CAR" key and reach their distance cars on the best
// distance alone, so the board's grant leaves them as they are.
constexpr Band kBands[] = {
    {25, "best25", 0, "50m to unlock next"},
    {50, "best50", 1, "80m to unlock next"},
    {80, "best80", 2, "130m to unlock next"},
    {130, "best130", 4, nullptr},
};
constexpr const char* kFirstGoal = "25m to unlock next";
constexpr const char* kAnnouncement = "CAR UNLOCKED!";

}  // namespace

void CarUnlockCheck::Start() {
    const int best = prefs().getInt(keys::kBest);
    auto* board = gameObject().getComponent<rl::Image>();
    auto show = [&](const char* text, const rl::Sprite* picture) {
        if (LockText) LockText->text = text;
        if (board) board->sprite = picture;
    };
    const Band* band = nullptr;
    for (const Band& b : kBands)
        if (best >= b.from) band = &b;
    if (!band) return show(kFirstGoal, lockedBord);
    if (prefs().getInt(band->key) == 0) {
        if (SoundController::Instance) SoundController::Instance->OnCarUnlock();
        show(kAnnouncement, UnlockedBord);
        prefs().setInt(band->key, 1);
        prefs().setInt(keys::kCarOwned + std::to_string(band->car), 1);
        return;
    }
    if (band->next)
        show(band->next, lockedBord);
    else
        gameObject().setActive(false);
}

void CarUnlockCheck::bind(rl::TypeRegistry& r) {
    r.add<CarUnlockCheck, rl::Behaviour>("CarUnlockCheck")
        .field("UnlockedBord", &CarUnlockCheck::UnlockedBord)
        .field("lockedBord", &CarUnlockCheck::lockedBord)
        .field("LockText", &CarUnlockCheck::LockText);
}

}  // namespace game
