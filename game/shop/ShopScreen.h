#pragma once
// What the car shop and the background shop screens share: the list and its buttons, the
// label and the select button's three looks, the backdrop, the burst, and the steps of a
// purchase and a choice. Each shop adds its prices, keys and buttons.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/shop/ShopList.h"

namespace game::shop {

// The select button's looks, as indices into SelectedImages.
enum Look { kLookSelected = 0, kLookLocked = 1, kLookUnlocked = 2 };

inline constexpr const char* kUnlockedText = "Unlocked";
inline constexpr const char* kSelectedText = "Selected";

// The keys of one shop: prefix + index.
struct ShopKeys {
    const char* owned;     // "CAR", "BG"
    const char* selected;  // "CAR_SELECTED", "BG_SELECTED"
    const char* live;      // "LivePlayer", "LiveBack"
    const char* what;      // "car", "theme", for error lines
};

// The shared part, without the list's type.
class ShopScreenBase : public rl::Behaviour {
  public:
    rl::Ref<rl::Button> prevCellButton, nextCellButton;
    rl::Ref<rl::Text> selectedItemInfo;
    std::vector<const rl::Sprite*> BGImages;  // one backdrop per theme, by "LiveBack"
    std::vector<const rl::Sprite*> CarImages;
    std::vector<int> CarPrice;
    std::vector<ItemData> items;
    std::vector<const rl::Sprite*> SelectedImages;  // 0 selected, 1 locked, 2 unlocked
    rl::Ref<rl::Image> SelecteButtonBG;
    int CurontIndex = 0;
    rl::Ref<rl::Image> StoreBgImage;
    rl::Ref<rl::ParticleSystem> BlastParty;

    void OnSelectionChanged(int index);
    // Home: the banner goes, the scene starts over on the home screen.
    void GoHOme();
    // Over to the other shop.
    void GoCar();

  protected:
    explicit ShopScreenBase(ShopKeys keys) : keys_(keys) {}

    // The label of a locked entry.
    virtual std::string priceText(int index) const = 0;

    // Start-up: the own image as the backdrop, showing the saved theme's.
    void showSavedBackdrop();
    void showBackdrop(int theme);
    // Whether entry `index` is owned by its saved key; a value other than 0 or 1 (a file
    // edited by hand) counts as not owned, with an error line.
    bool owned(int index) const;
    // One selection key at most may hold 1: with several, the one of the saved choice
    // stays and the others are cleared, with an error line.
    void repairSelection(int count) const;
    // A negative balance (a file edited by hand) is reset to 0, with an error line.
    static void repairBalance();
    // The entries the lists of the scene give, at most as many as every list has.
    int entryCount(std::size_t required) const;

    void setLook(Look look);
    bool valid(int index) const { return index >= 0 && index < static_cast<int>(items.size()); }
    // The steps after a purchase: owned but not chosen, the list redrawn, the burst.
    void markBought(int index);
    // The steps of a choice: the only selected entry, the saved choice.
    void markChosen(int index);
    // The list, redrawn from `items`.
    virtual void redraw() = 0;
    // Before home reloads the scene.
    virtual void leaving() {}

    ShopKeys keys_;
};

// The shared part with its list; `Click` is the shop's buy-or-choose rule.
template <class Click>
class ShopScreen : public ShopScreenBase {
  public:
    // Registers the shop's own screen class `Screen` under `name` with the fields and
    // buttons both shops have; the shop adds its own to the builder returned.
    template <class Screen>
    static rl::TypeBuilder<Screen> bindScreen(rl::TypeRegistry& r, const char* name);

    rl::Ref<ScrollView<Click>> scrollView;
    Click itemClick;

    // Before the first frame: the banner, the buttons, the list with entry 0 selected.
    void Start() override;
    // The select button: the click sound, then buy or choose the centred entry.
    void SelectItemButton();

  protected:
    using ShopScreenBase::ShopScreenBase;
    void redraw() override {
        if (scrollView) scrollView->UpdateData(items);
    }
};

// The click sound of every screen button.
void clickSound();
// The top banner, when the remote switches allow it.
void showTopBanner();

template <class Click>
void ShopScreen<Click>::Start() {
    showTopBanner();
    ScrollView<Click>* list = scrollView.get();
    if (!list) return;
    if (prevCellButton) prevCellButton->onClick.push_back({list, "SelectPrevCell", {}});
    if (nextCellButton) nextCellButton->onClick.push_back({list, "SelectNextCell", {}});
    list->OnSelectionChanged([this](int index) { OnSelectionChanged(index); });
    list->UpdateData(items);
    list->SelectCell(0);
}

template <class Click>
void ShopScreen<Click>::SelectItemButton() {
    clickSound();
    itemClick.OnClick(CurontIndex);
}

template <class Click>
template <class Screen>
rl::TypeBuilder<Screen> ShopScreen<Click>::bindScreen(rl::TypeRegistry& r, const char* name) {
    auto b = r.add<Screen, rl::Behaviour>(name);
    b.instance("Instance", &Screen::Instance)
        .field("scrollView", &Screen::scrollView)
        .field("prevCellButton", &Screen::prevCellButton)
        .field("nextCellButton", &Screen::nextCellButton)
        .field("selectedItemInfo", &Screen::selectedItemInfo)
        .field("BGImages", &Screen::BGImages)
        .field("CarImages", &Screen::CarImages)
        .field("PlayersList", &Screen::PlayersList)
        .field("CarPrice", &Screen::CarPrice)
        .field("SelectedImages", &Screen::SelectedImages)
        .field("SelecteButtonBG", &Screen::SelecteButtonBG)
        .field("CurontIndex", &Screen::CurontIndex)
        .field("StoreBgImage", &Screen::StoreBgImage)
        .field("BlastParty", &Screen::BlastParty)
        .template property<int>("count", [](Screen& s) { return static_cast<int>(s.items.size()); })
        .operation("OnSelectionChanged", &Screen::OnSelectionChanged)
        .operation("SelectItemButton", &Screen::SelectItemButton)
        .operation("GoHOme", &Screen::GoHOme)
        .operation("GoCar", &Screen::GoCar)
        .operation("PlayGame", &Screen::PlayGame);
    return b;
}

}  // namespace game::shop
