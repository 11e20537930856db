#pragma once
// The background shop, the car shop's twin for themes: every theme costs coins, choosing
// one shows its backdrop at once, and theme 10 is free while the remote switch says so
// (and stays unlocked once bought).
#include <vector>

#include "game/shop/ShopScreen.h"

namespace game::Example01 {

using ItemData = shop::ItemData;
using Context = shop::Context;

// Buys or chooses a theme of the shop on screen.
class ItemClick2 {
  public:
    void OnClick(int index);
};

using Cell = shop::Cell<ItemClick2>;
using ScrollView = shop::ScrollView<ItemClick2>;

class Example01 final : public shop::ShopScreen<ItemClick2> {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    static constexpr int kSwitchTheme = 10;  // free while the remote switch is on

    static inline rl::Ref<Example01> Instance;

    std::vector<rl::Ref<rl::GameObject>> PlayersList;  // kept for the scene; unused

    Example01();
    void Awake() override;

    // Play: the chosen theme, after the scene starts over on the home screen.
    void PlayGame();

  protected:
    std::string priceText(int index) const override;
    void leaving() override;

  private:
    friend class ItemClick2;
};

}  // namespace game::Example01
