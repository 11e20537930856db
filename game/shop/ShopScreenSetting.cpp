#include "game/shop/ShopScreenSetting.h"

#include "game/GameServices.h"
#include "game/flow/Keys.h"

namespace game::shop {

std::optional<ShopScreenKind> shopScreenFromName(std::string_view name) {
    if (name == "list") return ShopScreenKind::List;
    if (name == "carousel") return ShopScreenKind::Carousel;
    if (name == "store") return ShopScreenKind::Store;
    return std::nullopt;
}

ShopScreenKind shopScreen() {
    // The app refuses any other text at start; a settings object filled by hand that
    // holds one falls back to the lists.
    return shopScreenFromName(settings().get(kShopScreenSetting, "list"))
        .value_or(ShopScreenKind::List);
}

std::string_view carOwnershipKey(ShopScreenKind kind) {
    // The shop lists write "CAR" + n for every car they sell or grant before it can be chosen.
    return kind == ShopScreenKind::List ? keys::kCarOwned : "";
}

}  // namespace game::shop
