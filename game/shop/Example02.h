#pragma once
// The car shop: a snapping list of the cars, each locked until bought with coins or
// reached with the best distance. A tap (or the select button) buys a locked car the
// player can afford and chooses an unlocked one; play starts over with the chosen car.
#include <vector>

#include "game/shop/ShopScreen.h"

namespace game::Example02 {

using ItemData = shop::ItemData;
using Context = shop::Context;

// Buys or chooses a car of the shop on screen.
class ItemClick {
  public:
    void OnClick(int index);
};

using Cell = shop::Cell<ItemClick>;
using ScrollView = shop::ScrollView<ItemClick>;

class Example02 final : public shop::ShopScreen<ItemClick> {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    static inline rl::Ref<Example02> Instance;

    std::vector<const rl::Template*> PlayersList;  // car i's template, as the run's list
    std::vector<bool> IsMitterCheck;               // car i is priced in metres of best distance

    Example02();
    void Awake() override;

    // Play: the chosen car, after the scene starts over on the home screen.
    void PlayGame();

  protected:
    std::string priceText(int index) const override;

  private:
    friend class ItemClick;
    bool byDistance(int index) const {
        return index < static_cast<int>(IsMitterCheck.size()) &&
               IsMitterCheck[static_cast<std::size_t>(index)];
    }
};

}  // namespace game::Example02
