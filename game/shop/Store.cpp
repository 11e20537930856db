/*
 * Runs the store's tap rules against the saved preferences. Start lifts the overlays of cars
 * already earned; after that setPlayer sends a tap to coinCar, to a distance test or straight to
 * CreatPlayer. CreatPlayer stores a theme through BackG_Set, places the car, stores its number and
 * loads the scene. BigCarbool carries the state between the tap that pays and the tap that drives.
 */
#include "game/shop/Store.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"
#include "game/GameServices.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/Keys.h"
#include "game/shop/CarChoice.h"
#include "game/shop/ShopScreen.h"

namespace game {

namespace {
// The distance cars 4, 5 and 6 and the best distance each asks for.
constexpr int kDistanceCars[] = {4, 5, 6};
constexpr int kDistances[] = {50, 80, 130};
}  // namespace

void Store::Start() {
    const int best = prefs().getInt(keys::kBest);
    for (int k = 0; k < 3; ++k)
        if (best >= kDistances[k]) unlock(k);
    // A coin car that is already owned starts out armed, so its first tap drives.
    if (prefs().getInt(keys::kSpecialCar1) == 1) {
        unlock(3);
        BigCarbool[0] = true;
    }
    if (prefs().getInt(keys::kSpecialCar2) == 1) {
        unlock(4);
        BigCarbool[1] = true;
    }
}

void Store::unlock(int entry) {
    const auto k = static_cast<std::size_t>(entry);
    // Entries past the end of a list, or left empty in the scene, are skipped.
    if (k < LockedOBG.size() && LockedOBG[k]) LockedOBG[k]->setActive(false);
    if (k < UnLockeIMG.size() && UnLockeIMG[k])
        if (auto* image = UnLockeIMG[k]->getComponent<rl::Image>()) image->color = {1, 1, 1, 1};
}

void Store::setPlayer(int i) {
    shop::clickSound();
    switch (i) {
        case 0:
            return coinCar(0, 10000, keys::kSpecialCar1, 3, 0);
        case 2:
            return coinCar(2, 5000, keys::kSpecialCar2, 4, 1);
        case 1:
        case 3:
            return CreatPlayer(i);
        case 4:
        case 5:
        case 6:
            // The best distance is read again here, whatever the overlay shows. Car 5 takes index
            // 5 - 4 = 1, so it needs 80.
            if (prefs().getInt(keys::kBest) >= kDistances[i - kDistanceCars[0]]) CreatPlayer(i);
            return;
        default:
            return;
    }
}

// With 6200 coins, the first tap on car 2 stores ownership, leaves 1200 and lifts overlay 4; the
// flag is still false, so CreatPlayer waits for the second tap. With too few coins and no
// ownership nothing is stored.
void Store::coinCar(int car, int price, const char* key, int overlay, int armed) {
    const int coins = prefs().getInt(keys::kCoin);
    if (coins >= price && prefs().getInt(key) != 1) {
        prefs().setInt(key, 1);
        prefs().setInt(keys::kCoin, coins - price);
        unlock(overlay);
    }
    // Tested before it is set, so the tap that pays does not also drive.
    if (BigCarbool.size() < 2) BigCarbool.resize(2, false);
    const auto flag = static_cast<std::size_t>(armed);
    if (BigCarbool[flag]) CreatPlayer(car);
    if (prefs().getInt(key) == 1) BigCarbool[flag] = true;
}

void Store::CreatPlayer(int i) {
    BackG_Set(i);
    if (i < 0 || i >= static_cast<int>(PlayerList.size()) ||
        !PlayerList[static_cast<std::size_t>(i)])
        return rl::log::error(gameObject().path() + ": car " + std::to_string(i) +
                              " has no template in the store");
    shop::placeCar(*PlayerList[static_cast<std::size_t>(i)], i == 0);
    prefs().setInt(keys::kLivePlayer, i);
    FollowCamera::Retry = 0;
    engine().loadScene(0);
}

// Cars 0 to 2 turn the snow on and get theme 4, except that car 2 gets theme 2 on a draw of 0.
// Other numbers draw the theme at random and leave the snow as it is.
void Store::BackG_Set(int i) {
    if (i < 0 || i > 2) {
        prefs().setInt(keys::kLiveBack, rl::random().range(0, 4));
        return;
    }
    if (SnowPart) SnowPart->setActive(true);
    if (i == 2)
        prefs().setInt(keys::kLiveBack, rl::random().range(0, 2) == 0 ? 2 : 4);
    else
        prefs().setInt(keys::kLiveBack, 4);
}

void Store::bind(rl::TypeRegistry& r) {
    r.add<Store, rl::Behaviour>("Store")
        .field("PlayerList", &Store::PlayerList)
        .field("LockedOBG", &Store::LockedOBG)
        .field("UnLockeIMG", &Store::UnLockeIMG)
        .field("SnowPart", &Store::SnowPart)
        .field("BigCarbool", &Store::BigCarbool)
        .operation("setPlayer", &Store::setPlayer)
        .operation("CreatPlayer", &Store::CreatPlayer)
        .operation("BackG_Set", &Store::BackG_Set);
}

}  // namespace game
