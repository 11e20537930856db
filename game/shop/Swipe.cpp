/*
 * Runs a carousel whose position is a single number, the scroll bar's value. Start builds one
 * carData record per priced item; each frame Update lays out the slot table pos, takes scroll_pos
 * from the bar while the pointer is held, and otherwise eases the bar toward the slot nearest to
 * scroll_pos. Taps and page buttons merely write scroll_pos and leave the movement to Update. An
 * item, its picture, slot, price and record share one index, so the scene's lists must keep the
 * same order. Buying goes through setPlayer, which ends in CreatPlayer.
 */
#include "game/shop/Swipe.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIRect.h"
#include "game/GameServices.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/Keys.h"
#include "game/scenery/BackGraundManager.h"
#include "game/shop/CarChoice.h"
#include "game/shop/ShopScreen.h"

namespace game {

namespace {
// The special car of the carousel: sold for a fixed sum under its own key.
constexpr int kSpecialCar = 5;
constexpr int kSpecialPrice = 5000;
// How far above its resting place the centred picture floats, in reference pixels.
constexpr float kPictureLift = 24;
}  // namespace

void swipe::Awake() {
    instance = this;
}

void swipe::Start() {
    if (ScrollviewImage) {
        auto* image = ScrollviewImage->getComponent<rl::Image>();
        const int theme = prefs().getInt(keys::kLiveBack);
        if (image && theme >= 0 && theme < static_cast<int>(BGImages.size()))
            image->sprite = BGImages[static_cast<std::size_t>(theme)];
    }
    const std::size_t count = isCars ? PlayerList.size() : CarPrice.size();
    if (CarPrice.size() < count || CarMitterPrice.size() < count)
        rl::log::error(gameObject().path() + ": the carousel has " + std::to_string(count) +
                       " items but fewer prices; the items without one are not built");
    for (std::size_t j = 0; j < count && j < CarPrice.size() && j < CarMitterPrice.size(); ++j) {
        const std::string name =
            (isCars ? keys::kCarouselCar : keys::kCarouselBack) + std::to_string(j);
        // The record is added before either continue below, so carData[j] belongs to item j even
        // when its label is missing.
        carData.push_back({CarPrice[j], name, false, CarMitterPrice[j]});
        if (j == 0) continue;  // item 0 keeps the label the scene gives it
        // The price text sits at child 0 of the item's child 1. A price of 300 reads "REACH 300M"
        // for a distance item and "300Coins" otherwise.
        rl::GameObject* tag = item(static_cast<int>(j));
        rl::Transform* tagTransform = tag ? tag->transform().child(1) : nullptr;
        rl::Transform* labelTransform = tagTransform ? tagTransform->child(0) : nullptr;
        auto* label =
            labelTransform ? labelTransform->gameObject().getComponent<rl::Text>() : nullptr;
        if (!label) continue;
        label->text = CarMitterPrice[j] ? "REACH " + std::to_string(CarPrice[j]) + "M"
                                        : std::to_string(CarPrice[j]) + "Coins";
    }
    // Resting heights are taken once, before Update lifts anything; read later, they would include
    // the lift and the pictures would climb.
    for (int i = 0; imageContent && i < imageContent->transform().childCount(); ++i)
        pictureRest_.push_back(imageContent->transform().child(i)->localPosition().y);
}

void swipe::Update() {
    const int n = gameObject().transform().childCount();
    // Rebuilt each frame to match the present number of children. A lone item keeps slot 0, so a
    // tap on it still finds an entry.
    pos.assign(static_cast<std::size_t>(n), 0.0f);
    if (runIt) {
        time += rl::time().deltaTime();
        if (time > 1.0f) {
            time = 0;
            runIt = false;
        }
    }
    if (rl::input().pointerHeld()) scroll_pos = barValue();  // the carousel follows the finger
    // With fewer than two items there are no bands to snap into or to highlight.
    if (n < 2) return;
    // Five items give slots 0, 0.25, 0.5, 0.75 and 1.
    const float d = 1.0f / static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i) pos[static_cast<std::size_t>(i)] = static_cast<float>(i) * d;
    const float half = d * 0.5f;
    // Both ends of a band are excluded: with five items, item 2 holds targets between 0.375 and
    // 0.625. A target exactly on a border matches neither neighbour, and then nothing snaps or is
    // highlighted.
    const auto inBand = [&](int i, float target) {
        const float at = pos[static_cast<std::size_t>(i)];
        return at - half < target && target < at + half;
    };

    // Released, it covers a tenth of the remaining way to the slot whose band holds the
    // target each frame.
    for (int i = 0; !rl::input().pointerHeld() && i < n; ++i) {
        if (!inBand(i, scroll_pos)) continue;
        const float v = barValue();
        // scroll_pos stays put while the bar moves, so the chosen slot does not change on the way.
        // From 0.3 toward 0.5 the bar goes to 0.32, then 0.338.
        setBarValue(v + (pos[static_cast<std::size_t>(i)] - v) * 0.1f);
    }
    for (int i = 0; i < n; ++i)
        if (inBand(i, scroll_pos)) highlight(i);
}

// Called each frame in which a slot matches, so one call moves the item scales and picture heights
// just one step and the look settles over many frames.
void swipe::highlight(int centred) {
    const int n = gameObject().transform().childCount();
    if (rl::GameObject* it = item(centred)) {
        it->transform().setLocalScale(tenthToward(it->transform().localScale(), 1.0f));
        if (centred != 0) {
            showLock(centred);
        } else if (auto* tint =
                       it->transform().childCount() > 0
                           ? it->transform().child(0)->gameObject().getComponent<rl::Image>()
                           : nullptr;
                   tint && colors.size() > 1) {
            tint->color = colors[1];
        }
    }
    if (rl::GameObject* picture = this->picture(centred)) {
        rl::tween::scale(*picture, {1.2f, 1.2f, 0}, 0.1f);
        liftPicture(centred, true);
    }
    for (int j = 0; j < n; ++j) {
        if (j == centred) continue;
        if (j != 0) showLock(j);
        if (rl::GameObject* picture = this->picture(j)) {
            picture->transform().setLocalScale(
                tenthToward(picture->transform().localScale(), 0.8f));
            liftPicture(j, false);
        }
        if (rl::GameObject* it = item(j))
            it->transform().setLocalScale(tenthToward(it->transform().localScale(), 0.8f));
    }
}

// Child 0 carries the tint and child 1 is the price tag; an item with fewer than two children is
// left alone.
void swipe::showLock(int i) {
    rl::GameObject* it = item(i);
    if (!it || it->transform().childCount() < 2) return;
    const bool available = LockCheck(i);
    if (auto* tint = it->transform().child(0)->gameObject().getComponent<rl::Image>();
        tint && colors.size() > 1)
        tint->color = colors[available ? 1 : 0];
    rl::GameObject& tag = it->transform().child(1)->gameObject();
    // The tag is to be visible exactly when the item is not available, so equal flags mean it is
    // in the wrong state; setActive runs only then.
    if (tag.activeSelf() == available) tag.setActive(!available);
}

// Covers a tenth of the remaining height per call: from a rest of 0 toward 24 it reaches 2.4, then
// 4.56. The goal is built from the stored rest height, not the current one, so repeated calls
// converge.
void swipe::liftPicture(int i, bool centred) {
    rl::GameObject* picture = this->picture(i);
    if (!picture || i >= static_cast<int>(pictureRest_.size())) return;
    rl::Vec3 at = picture->transform().localPosition();
    const float rest = pictureRest_[static_cast<std::size_t>(i)];
    const float goal = centred ? rest + kPictureLift : rest;
    at.y += (goal - at.y) * 0.1f;
    at.z = 0;
    picture->transform().setLocalPosition(at);
}

rl::Vec3 swipe::tenthToward(rl::Vec3 from, float to) {
    return {from.x + (to - from.x) * 0.1f, from.y + (to - from.y) * 0.1f, 0};
}

// Returns true when the item is available, despite the name, and false for an index without a
// record. It reads the preferences on each call, so a purchase shows at the next highlight.
bool swipe::LockCheck(int i) const {
    if (i < 0 || i >= static_cast<int>(carData.size())) return false;
    const CarData& data = carData[static_cast<std::size_t>(i)];
    if (isCars && data.isMitter) return prefs().getInt(keys::kBest) >= data.price;
    // The special car is owned under kSpecialCar1, the key Store uses for its car 0, instead of
    // its own carousel key.
    const std::string key = isCars && i == kSpecialCar ? keys::kSpecialCar1 : data.carName;
    return prefs().getInt(key) == 1;
}

void swipe::WhichBtnClicked(rl::Button* btn) {
    if (!btn) return;
    rl::Transform* parent = btn->gameObject().transform().parent();
    if (!parent) return;
    int index = 0;
    while (index < parent->childCount() && parent->child(index) != &btn->gameObject().transform())
        ++index;
    // Update fills pos, so a tap before the first frame has no slot yet and is dropped.
    if (index >= static_cast<int>(pos.size())) return;
    btnNumber = index;
    takeTheBtn = btn;
    time = 0;
    runIt = true;
    scroll_pos = pos[static_cast<std::size_t>(index)];
}

void swipe::WhichItemClicked(int i) {
    rl::GameObject* it = item(i);
    WhichBtnClicked(it ? it->getComponent<rl::Button>() : nullptr);
}

void swipe::WhichNext() {
    // The cast comes before the subtraction, so an empty price list gives -1 and the page stays at
    // 0.
    if (CurrontPage < static_cast<int>(CarPrice.size()) - 1) ++CurrontPage;
    navigateTo(CurrontPage);
}

void swipe::WhichPre() {
    // Page 0 is reached only by dragging or tapping.
    if (CurrontPage > 1) --CurrontPage;
    navigateTo(CurrontPage);
}

void swipe::navigateTo(int index) {
    btnNumber = index;
    time = 0;
    runIt = true;
    if (index >= 0 && index < static_cast<int>(pos.size()))
        scroll_pos = pos[static_cast<std::size_t>(index)];
}

void swipe::setPlayer(int i) {
    shop::clickSound();
    if (i < 0 || i >= static_cast<int>(carData.size())) return;
    const CarData& data = carData[static_cast<std::size_t>(i)];
    const int coins = prefs().getInt(keys::kCoin);
    if (isCars && i == kSpecialCar) {
        if (coins < kSpecialPrice) return;
        prefs().setInt(keys::kCoin, coins - kSpecialPrice);
        prefs().setInt(keys::kSpecialCar1, 1);
        return CreatPlayer(i);
    }
    // A distance car costs no coins; with a price of 300 it needs a best distance of at least 300.
    if (isCars && data.isMitter) {
        if (prefs().getInt(keys::kBest) >= data.price) CreatPlayer(i);
        return;
    }
    // Tested ahead of both writes, so too few coins leave the balance and the ownership key as
    // they were.
    if (coins < data.price) return;
    prefs().setInt(keys::kCoin, coins - data.price);
    prefs().setInt(data.carName, 1);
    CreatPlayer(i);
}

// Puts a choice into effect without taking payment or testing a lock; setPlayer does that before
// calling. A theme keeps the scene running and closes the panel, while a car loads the scene
// again.
void swipe::CreatPlayer(int i) {
    if (!isCars) {
        // Stored ahead of setBg, which is given no index. Without a panel the theme is stored and
        // nothing else happens.
        prefs().setInt(keys::kLiveBack, i);
        if (!ThisPanel) return;
        if (BackGraundManager::Instance) BackGraundManager::Instance->setBg();
        ThisPanel->setActive(false);
        return;
    }
    if (i < 0 || i >= static_cast<int>(PlayerList.size()) ||
        !PlayerList[static_cast<std::size_t>(i)])
        return rl::log::error(gameObject().path() + ": car " + std::to_string(i) +
                              " has no template in the carousel");
    shop::placeCar(*PlayerList[static_cast<std::size_t>(i)], i == kSpecialCar);
    prefs().setInt(keys::kLivePlayer, i);
    FollowCamera::Retry = 0;
    engine().loadScene(0);
}

// Gives null for an index outside the children, so callers test the pointer instead of the range.
rl::GameObject* swipe::item(int i) const {
    const rl::Transform& own = gameObject().transform();
    return i >= 0 && i < own.childCount() ? &own.child(i)->gameObject() : nullptr;
}

rl::GameObject* swipe::picture(int i) const {
    if (!imageContent) return nullptr;
    const rl::Transform& pictures = imageContent->transform();
    return i >= 0 && i < pictures.childCount() ? &pictures.child(i)->gameObject() : nullptr;
}

float swipe::barValue() const {
    auto* bar = scrollbar ? scrollbar->getComponent<rl::Scrollbar>() : nullptr;
    return bar ? bar->value() : 0.0f;
}

void swipe::setBarValue(float value) {
    if (auto* bar = scrollbar ? scrollbar->getComponent<rl::Scrollbar>() : nullptr)
        bar->setValue(value);
}

// The name WhichBtnClicked is bound to WhichItemClicked, so a caller by name passes an item index
// and not a button pointer.
void swipe::bind(rl::TypeRegistry& r) {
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
}

}  // namespace game
