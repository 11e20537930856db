#include "game/shop/SwipeStoreTypes.h"

#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIRect.h"
#include "game/shop/Store.h"
#include "game/shop/Swipe.h"
#include "game/shop/SwipeDrag.h"

namespace game {

void registerSwipeStoreBehaviours(rl::TypeRegistry& r) {
    r.add<swipe, rl::Behaviour>("swipe")
        .instance("instance", &swipe::instance)
        .field("colors", &swipe::colors)
        .field("horizontalLayoutGroup", &swipe::horizontalLayoutGroup)
        .field("scrollbar", &swipe::scrollbar)
        .field("imageContent", &swipe::imageContent)
        .field("ScrollviewImage", &swipe::ScrollviewImage)
        .field("ThisPanel", &swipe::ThisPanel)
        .field("BGImages", &swipe::BGImages)
        .field("scroll_pos", &swipe::scroll_pos)
        .field("pos", &swipe::pos)
        .field("runIt", &swipe::runIt)
        .field("time", &swipe::time)
        .field("takeTheBtn", &swipe::takeTheBtn)
        .field("btnNumber", &swipe::btnNumber)
        .field("CurrontPage", &swipe::CurrontPage)
        .field("PlayerList", &swipe::PlayerList)
        .field("CarPrice", &swipe::CarPrice)
        .field("CarMitterPrice", &swipe::CarMitterPrice)
        .field("isCars", &swipe::isCars)
        .property<int>("count", [](swipe& s) { return static_cast<int>(s.carData.size()); })
        .operation("WhichBtnClicked", &swipe::WhichItemClicked)
        .operation("WhichNext", &swipe::WhichNext)
        .operation("WhichPre", &swipe::WhichPre)
        .operation("setPlayer", &swipe::setPlayer)
        .operation("CreatPlayer", &swipe::CreatPlayer);

    r.add<SwipeDrag, rl::Component>("SwipeDrag")
        .field("scrollbar", &SwipeDrag::scrollbar)
        .field("layers", &SwipeDrag::layers)
        .field("spacing", &SwipeDrag::spacing)
        .field("count", &SwipeDrag::count)
        .operation("SetPosition", &SwipeDrag::SetPosition);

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
