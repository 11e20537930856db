#pragma once
// Which shop screens the home screen's CARS and THEMES buttons open: the setting
// "shop_screen" of the settings file, "list" (the default), "carousel" or "store".
#include <optional>
#include <string_view>

namespace game::shop {

enum class ShopScreenKind {
    List,      // the car shop and the background shop lists
    Carousel,  // the car carousel and the background carousel
    Store,     // the seven-car store screen, with the background carousel for themes
};

inline constexpr const char* kShopScreenSetting = "shop_screen";

std::optional<ShopScreenKind> shopScreenFromName(std::string_view name);
// The running app's setting; a missing one is the lists.
ShopScreenKind shopScreen();

// The key family a screen trusts to say car n is the player's (family + n reads 1), or
// empty where no key does: the carousel's and the store's distance cars are reached on the
// best distance alone and the store's free cars have no key, and both screens let a car be
// chosen only once it is the player's.
std::string_view carOwnershipKey(ShopScreenKind kind);

}  // namespace game::shop
