/*
 * Decides whether a car may be driven and swaps the scene's car for a copy of a template.
 */
#include "game/shop/CarChoice.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/GameServices.h"
#include "game/flow/FollowCamera.h"
#include "game/scenery/BackGraundManager.h"
#include "game/shop/ShopScreenSetting.h"

namespace game::shop {

bool carOwned(int index) {
    if (index == 0) return true;
    const std::string_view family = carOwnershipKey(shopScreen());
    // The index is appended to the family key: family "car" and index 3 would read "car3", which
    // must hold 1. An empty family leaves every car open.
    return family.empty() || prefs().getInt(std::string(family) + std::to_string(index)) == 1;
}

void placeCar(const rl::Template& chosen, bool followChild) {
    rl::Engine& engine = rl::Engine::current();
    // The old car is looked up before the copy takes the same name, so the search cannot find the
    // new one.
    if (rl::GameObject* old = engine.findObject("Player")) engine.destroy(old);
    rl::GameObject* car = engine.instantiate(chosen);
    if (!car) return;
    car->setName("Player");
    if (BackGraundManager::Instance) BackGraundManager::Instance->Player = car;
    rl::Transform* target = &car->transform();
    // Child 1 is the second child, hence more than one is needed; otherwise the camera follows the
    // root.
    if (followChild && target->childCount() > 1) target = target->child(1);
    if (FollowCamera::instance) FollowCamera::instance->target = target;
}

}  // namespace game::shop
