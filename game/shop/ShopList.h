#pragma once
// The list machinery both shops share, over the engine's snapping scroll list: an entry,
// the state the list shares with its cells, the cell and the list. The car shop
// (namespace Example02) and the background shop (namespace Example01) take it with their
// own buy-or-choose rule `Click`, so each shop's cell and list are classes of their own.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Registry.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollList.h"

namespace game::shop {

// One entry of a shop list.
struct ItemData {
    int Price = 0;                    // coins, or metres of best distance
    const rl::Sprite* Img = nullptr;  // the picture
    bool IsLock = true;               // not yet bought or reached
};

// What the list shares with its cells.
struct Context {
    int SelectedIndex = -1;                  // none yet
    std::function<void(int)> OnCellClicked;  // may be unset
};

// The tint of a cell that is not the selected, unlocked one.
inline constexpr rl::Color kDimmed{118.0f / 255, 118.0f / 255, 118.0f / 255, 1};

template <class Click>
class Cell final : public rl::ScrollListCell<ItemData, Context> {
  public:
    // Registers the cell as "<space>::Cell", `space` naming its shop ("Example02").
    static void bind(rl::TypeRegistry& r, const std::string& space);

    struct AnimatorHash {
        static inline const std::string Scroll = "scroll";
    };

    rl::Ref<rl::Animator> animator;  // its "scroll" state lays the cell out along the list
    rl::Ref<rl::Text> message;
    rl::Ref<rl::Image> image;  // the picture
    rl::Ref<rl::GameObject> Lock;
    rl::Ref<rl::Button> button;  // the tap area
    std::vector<rl::Ref<rl::ParticleSystem>> particals;
    Click itemClick;
    float currentPosition = 0;  // the last place along the list, 0..1

    // A tap first selects the cell in the list, then buys or chooses its entry.
    void Initialize() {
        if (!button) return;
        button->onClick.push_back({rl::Ref<rl::Object>(this), "CellClicked", {}});
        button->onClick.push_back({rl::Ref<rl::Object>(this), "ItemClicked", {}});
    }

    void UpdateContent(const ItemData& itemData) {
        if (Lock) Lock->setActive(itemData.IsLock);
        if (!image) return;
        image->sprite = itemData.Img;
        const bool bright = context() && context()->SelectedIndex == index() && !itemData.IsLock;
        image->color = bright ? rl::Color{1, 1, 1, 1} : kDimmed;
    }

    // Posed by the "scroll" animation at the place, not played.
    void UpdatePosition(float position) {
        currentPosition = position;
        if (animator && animator->isActiveAndEnabled()) {
            animator->play(AnimatorHash::Scroll, position);
            animator->setSpeed(0);
        }
    }

    void OnEnable() override { UpdatePosition(currentPosition); }

    // The tap's two listeners.
    void CellClicked() {
        if (context() && context()->OnCellClicked) context()->OnCellClicked(index());
    }
    void ItemClicked() { itemClick.OnClick(index()); }

    void initialize() override { Initialize(); }
    void updateContent(const ItemData& item) override { UpdateContent(item); }
    void updatePosition(float position) override { UpdatePosition(position); }
};

template <class Click>
class ScrollView final : public rl::ScrollList<ItemData, Context> {
  public:
    // Registers the list as "<space>::ScrollView", `space` naming its shop ("Example02").
    static void bind(rl::TypeRegistry& r, const std::string& space);

    // Seconds and curve of the scroll to a tapped or stepped-to entry.
    static constexpr float kSelectDuration = 0.35f;

    const rl::Template* cellPrefab = nullptr;
    std::function<void(int)> onSelectionChanged;

    void UpdateSelection(int index) {
        if (context().SelectedIndex == index) return;
        context().SelectedIndex = index;
        refresh();
        if (onSelectionChanged) onSelectionChanged(index);
    }

    void UpdateData(const std::vector<ItemData>& entries) {
        updateContents(entries);
        if (scroller) scroller->setTotalCount(static_cast<int>(entries.size()));
    }

    void OnSelectionChanged(std::function<void(int)> callback) {
        onSelectionChanged = std::move(callback);
    }

    void SelectNextCell() { SelectCell(context().SelectedIndex + 1); }
    void SelectPrevCell() { SelectCell(context().SelectedIndex - 1); }

    void SelectCell(int index) {
        if (index < 0 || index >= static_cast<int>(items().size()) ||
            index == context().SelectedIndex)
            return;
        UpdateSelection(index);
        if (scroller) scroller->scrollTo(index, kSelectDuration, rl::Ease::CubicOut);
    }

  protected:
    const rl::Template* cellTemplate() const override { return cellPrefab; }

    void initialize() override {
        context().OnCellClicked = [this](int index) { SelectCell(index); };
        if (!scroller) return;
        scroller->onValueChanged = [this](float position) { updatePosition(position); };
        scroller->onSelectionChanged = [this](int index) { UpdateSelection(index); };
    }
};

template <class Click>
void Cell<Click>::bind(rl::TypeRegistry& r, const std::string& space) {
    using C = Cell<Click>;
    r.add<C, rl::Behaviour>(space + "::Cell")
        .field("animator", &C::animator)
        .field("message", &C::message)
        .field("image", &C::image)
        .field("Lock", &C::Lock)
        .field("button", &C::button)
        .field("particals", &C::particals)
        .field("currentPosition", &C::currentPosition)
        .template property<int>("index", [](C& c) { return c.index(); })
        .operation("CellClicked", &C::CellClicked)
        .operation("ItemClicked", &C::ItemClicked);
}

template <class Click>
void ScrollView<Click>::bind(rl::TypeRegistry& r, const std::string& space) {
    using S = ScrollView<Click>;
    r.add<S, rl::Behaviour>(space + "::ScrollView")
        .field("scroller", &S::scroller)
        .field("cellPrefab", &S::cellPrefab)
        .field("cellInterval", &S::cellInterval)
        .field("scrollOffset", &S::scrollOffset)
        .template property<int>("SelectedIndex", [](S& s) { return s.context().SelectedIndex; })
        .template property<int>("count", [](S& s) { return static_cast<int>(s.items().size()); })
        .operation("SelectNextCell", &S::SelectNextCell)
        .operation("SelectPrevCell", &S::SelectPrevCell)
        .operation("SelectCell", &S::SelectCell)
        .operation("UpdateSelection", &S::UpdateSelection);
}

}  // namespace game::shop
