#include "game/shop/ShopTypes.h"

#include <string>

#include "engine/core/Registry.h"
#include "game/shop/CarUnlockCheck.h"
#include "game/shop/Example01.h"
#include "game/shop/Example02.h"

namespace game {

namespace {

// A shop's list classes, named after its namespace: "Example02::Cell", ...
template <class Click>
void registerList(rl::TypeRegistry& r, const std::string& space) {
    using C = shop::Cell<Click>;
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

    using S = shop::ScrollView<Click>;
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

// The fields and buttons both shop screens have.
template <class T>
rl::TypeBuilder<T> registerScreen(rl::TypeRegistry& r, const char* name) {
    auto b = r.add<T, rl::Behaviour>(name);
    b.instance("Instance", &T::Instance)
        .field("scrollView", &T::scrollView)
        .field("prevCellButton", &T::prevCellButton)
        .field("nextCellButton", &T::nextCellButton)
        .field("selectedItemInfo", &T::selectedItemInfo)
        .field("BGImages", &T::BGImages)
        .field("CarImages", &T::CarImages)
        .field("PlayersList", &T::PlayersList)
        .field("CarPrice", &T::CarPrice)
        .field("SelectedImages", &T::SelectedImages)
        .field("SelecteButtonBG", &T::SelecteButtonBG)
        .field("CurontIndex", &T::CurontIndex)
        .field("StoreBgImage", &T::StoreBgImage)
        .field("BlastParty", &T::BlastParty)
        .template property<int>("count", [](T& s) { return static_cast<int>(s.items.size()); })
        .operation("OnSelectionChanged", &T::OnSelectionChanged)
        .operation("SelectItemButton", &T::SelectItemButton)
        .operation("GoHOme", &T::GoHOme)
        .operation("GoCar", &T::GoCar)
        .operation("PlayGame", &T::PlayGame);
    return b;
}

}  // namespace

void registerShopBehaviours(rl::TypeRegistry& r) {
    registerList<Example02::ItemClick>(r, "Example02");
    registerScreen<Example02::Example02>(r, "Example02")
        .field("IsMitterCheck", &Example02::Example02::IsMitterCheck);
    registerList<Example01::ItemClick2>(r, "Example01");
    registerScreen<Example01::Example01>(r, "Example01");

    r.add<CarUnlockCheck, rl::Behaviour>("CarUnlockCheck")
        .field("UnlockedBord", &CarUnlockCheck::UnlockedBord)
        .field("lockedBord", &CarUnlockCheck::lockedBord)
        .field("LockText", &CarUnlockCheck::LockText);
}

}  // namespace game
