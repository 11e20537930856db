/*
 * Runs the scenery around the car: backdrop, floor, distance and music. `Start` takes the measured
 * car from `FollowCamera` and shows the saved theme; from then on `Update` turns the car's
 * position into the score and, at set distances, has `LineChange` move floor ahead. `setBg`
 * applies a newly saved theme to backdrops, floors and music, with `savedTheme` as the one place
 * where the saved number is checked. `ColorChangerFlore` colours one floor through the shared
 * `Instance`, and `BGobjectChecker` works on its own from the saved car and
 * `FollowCamera::PlayerMovement`.
 */
#include "game/scenery/BackGraundManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShape.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/GameServices.h"
#include "game/audio/SoundController.h"
#include "game/coins/CoinCollect.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/Keys.h"

namespace game {
namespace {

// Null for an index outside the list, so lists shorter than the number of themes need no check by
// the caller. The pointer goes into the vector and lasts only until the list changes.
template <class T>
const T* entry(const std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

// Height counts too: 3 across and 4 up measure 5.
float distance(rl::Vec3 a, rl::Vec3 b) {
    const rl::Vec3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

void BackGraundManager::Awake() {
    // `ColorChangerFlore` reaches the lists of fills and colours through this, and does nothing
    // while it is empty.
    Instance = this;
}

// Runs after the run controller's start, which sets the car it measures.
void BackGraundManager::Start() {
    FollowCamera* run = FollowCamera::instance.get();
    Player = run ? run->tPlayer : nullptr;
    // Without a car `Player` stays empty and `Update` returns at once, but the backdrop is still
    // shown below.
    if (Player) startPos = Player->transform().position();
    LiveBack = savedTheme();
    showBackdrop(LiveBack);
}

int BackGraundManager::savedTheme() {
    const int saved = prefs().getInt(keys::kLiveBack);
    const int count = static_cast<int>(Parallex_List.size());
    if (saved >= 0 && saved < count) return saved;
    // Every floor asks for the theme again, so one bad number would be logged many times over.
    // Remembering it gives one error per value; a different bad number is reported anew. The saved
    // value itself is not corrected.
    if (refused_ != saved) {
        refused_ = saved;
        rl::log::error("LiveBack " + std::to_string(saved) + " is not a theme of the list of " +
                       std::to_string(count) + "; showing theme 0");
    }
    return 0;
}

void BackGraundManager::showBackdrop(int theme) {
    // Two tests: the list may have no such entry, or the entry may be empty. Other backdrops are
    // not hidden here; `setBg` does that first.
    if (const auto* backdrop = entry(Parallex_List, theme); backdrop && *backdrop)
        (*backdrop)->setActive(true);
}

void BackGraundManager::Update() {
    // After the game is over the score and its label keep their last values.
    if (FollowCamera::GameOver || !Player) return;
    const rl::Vec3 at = Player->transform().position();
    if (startPos.x > at.x) return;  // behind the start: nothing changes

    // Halved twice, truncating each time: 4272 units from the start give a `ScoreLive` of 2136 and
    // a shown distance of 1068.
    ScoreLive = static_cast<int>(distance(startPos, at) * 0.5f);
    FollowCamera::LiveScore = ScoreLive / 2;
    // The distance must pass through the threshold exactly; a frame that jumps it
    // recycles nothing.
    if (FollowCamera::LiveScore == FloreChanger) {
        rl::log::info("FloreChanger == ScoreLive");
        // Both values advance before `LineChange` reads `FloreYpos`. With the defaults, the
        // recycling at 1068 sets the next one to 2136 and places its segment at height 0.18, not
        // 0.12.
        FloreChanger = FloreChanger + kRecycleMetres;
        FloreYpos = FloreYpos + kRecycleRise;
        LineChange();
    }
    if (LiveScore) LiveScore->text = std::to_string(FollowCamera::LiveScore) + "M";
    // Driving back lowers `ScoreLive` but never this maximum.
    if (ScoreLive >= dummyScore) dummyScore = ScoreLive;
}

// Moves the rearmost floor segment (all that share the least x) ahead of the foremost,
// and puts its collected coins back.
void BackGraundManager::LineChange() {
    std::vector<float> xs;
    for (const auto& part : FloreLineParts)
        if (part) xs.push_back(part->transform().localPosition().x);
    if (xs.empty()) return;
    // Both ends are taken before anything moves, so segments sharing the least x all land on the
    // same new x. With segments at 0, 5130.75 and 10261.5, the first goes to 15392.25.
    const float least = *std::min_element(xs.begin(), xs.end());
    const float most = *std::max_element(xs.begin(), xs.end());
    // Depth comes from the last entry of the list, wherever that segment lies. `back()` is valid
    // because `xs` would be empty for an empty list.
    const rl::GameObject* last = FloreLineParts.back().get();
    const float z = last ? last->transform().localPosition().z : 0;

    for (const auto& part : FloreLineParts) {
        // Comparing floats exactly is sound here, since `least` is a copy of one of these very
        // values.
        if (!part || part->transform().localPosition().x != least) continue;
        part->transform().setLocalPosition({most + kSegmentSpacing, FloreYpos, z});
        auto* coins = part->getComponent<CoinsList>();
        if (!coins) continue;
        for (const auto& coinObject : coins->FloreLineParts_1_Coins) {
            if (!coinObject) continue;
            rl::log::info(coinObject->name());
            auto* trigger = coinObject->getComponent<rl::Collider2D>();
            // A disabled trigger marks a collected coin. The others are skipped because the move
            // below is relative to where the coin is, and would shift a coin that never left its
            // place.
            if (!trigger || trigger->enabled()) continue;
            rl::tween::fade(*coinObject, 1.0f, 0.0f);
            // Read after the segment has been moved. The coin goes 2 left and 1 down from here,
            // with its depth set to 0.
            const rl::Vec3 p = coinObject->transform().position();
            rl::tween::move(*coinObject, {p.x - 2, p.y - 1, 0}, 0.0f).setEase(rl::Ease::CubicOut);
            // Makes the coin collectable again, and keeps the next recycling from shifting it a
            // second time.
            trigger->setEnabled(true);
        }
    }
}

// Call it after the new theme has been saved, since the number is read from the preferences.
// `LiveBack` must be updated before `SetSound`, which uses it, whereas the floors look up the
// saved theme themselves.
void BackGraundManager::setBg() {
    LiveBack = savedTheme();
    // All are hidden first, so the old theme's backdrop does not stay on behind the new one.
    for (const auto& backdrop : Parallex_List)
        if (backdrop) backdrop->setActive(false);
    showBackdrop(LiveBack);
    for (const auto& floor : colorChangerFlores)
        if (floor) floor->ColorChanger();
    SetSound();
}

void BackGraundManager::SetSound() {
    SoundController* sound = SoundController::Instance.get();
    if (!sound || !sound->backgraundmusic) return;
    // Theme 10 takes clip 1 and every other theme clip 0. If the list lacks that clip, the current
    // music is left alone.
    const auto* wanted = entry(sound->BGSoundClips, LiveBack == kSpecialTheme ? 1 : 0);
    if (!wanted) return;
    rl::AudioSource& music = *sound->backgraundmusic;
    if (music.clip() == *wanted) return;  // plays on without a restart
    music.stop();
    music.setClip(*wanted);
    music.play();
}

void ColorChangerFlore::ColorChanger() {
    BackGraundManager* manager = BackGraundManager::Instance.get();
    if (!manager) return;
    const int theme = manager->savedTheme();
    // Fill and colour are independent: if a list has no entry for this theme, or the target is not
    // set, that part keeps its present look.
    if (const auto* fill = entry(manager->FloreBGList, theme); fill && spriteShapeController)
        spriteShapeController->setFill(*fill);
    if (const auto* tint = entry(manager->SpriteColor, theme); tint && boxImage)
        boxImage->setColor(*tint);
}

void BGobjectChecker::Start() {
    // `Update` reads the chosen car through this handle, so it has to be taken first.
    car_ = prefs().watch(keys::kLivePlayer);
}

void BGobjectChecker::Update() {
    if (!TargetOBG) return;
    // With another car the object is hidden and its lights are left as they are. The `activeSelf`
    // tests limit `setActive` to real changes, as this runs every frame.
    if (car_.getInt() != Player) {
        if (TargetOBG->activeSelf()) TargetOBG->setActive(false);
        return;
    }
    if (!TargetOBG->activeSelf()) TargetOBG->setActive(true);
    if (Lights.size() < 2 || !Lights[0] || !Lights[1]) return;
    const int wanted = FollowCamera::PlayerMovement ? 1 : 0;
    // Acts only when the wanted light is off, which is normally once per change of
    // `PlayerMovement`. The other goes off first, so the switch never has both on.
    if (!Lights[static_cast<std::size_t>(wanted)]->activeSelf()) {
        Lights[static_cast<std::size_t>(1 - wanted)]->setActive(false);
        Lights[static_cast<std::size_t>(wanted)]->setActive(true);
    }
}

void BackGraundManager::bind(rl::TypeRegistry& r) {
    using B = BackGraundManager;
    // The quoted names are what the registry knows, separate from the C++ identifiers: renaming a
    // member is harmless to lookups by name, but changing a string is not.
    r.add<B, rl::Behaviour>("BackGraundManager")
        .instance("Instance", &B::Instance)
        .field("ScoreLive", &B::ScoreLive)
        .field("startPos", &B::startPos)
        .field("LiveScore", &B::LiveScore)
        .field("dummyScore", &B::dummyScore)
        .field("Parallex_List", &B::Parallex_List)
        .field("colorChangerFlores", &B::colorChangerFlores)
        .field("FloreBGList", &B::FloreBGList)
        .field("FloreLineParts", &B::FloreLineParts)
        .field("SpriteColor", &B::SpriteColor)
        .field("Player", &B::Player)
        .field("LiveBack", &B::LiveBack)
        .field("FloreChanger", &B::FloreChanger)
        .field("FloreYpos", &B::FloreYpos)
        .operation("LineChange", &B::LineChange)
        .operation("setBg", &B::setBg)
        .operation("SetSound", &B::SetSound);
}

void ColorChangerFlore::bind(rl::TypeRegistry& r) {
    r.add<ColorChangerFlore, rl::Behaviour>("ColorChangerFlore")
        .field("spriteShapeController", &ColorChangerFlore::spriteShapeController)
        .field("boxImage", &ColorChangerFlore::boxImage)
        .operation("ColorChanger", &ColorChangerFlore::ColorChanger);
}

void BGobjectChecker::bind(rl::TypeRegistry& r) {
    r.add<BGobjectChecker, rl::Behaviour>("BGobjectChecker")
        .field("LiveBack", &BGobjectChecker::LiveBack)
        .field("TargetOBG", &BGobjectChecker::TargetOBG)
        .field("Lights", &BGobjectChecker::Lights)
        .field("Player", &BGobjectChecker::Player);
}

}  // namespace game
