/*
 * Takes a run from scene load to reload and ties the panels, buttons, camera and car together.
 * Awake builds the car, Start finds its controller and holds it still, and PlayGame leads after a
 * delay to EggMove, which releases egg and car. Update then refreshes the labels, handles the back
 * key and loss of focus, and passes the held direction to the car. The static Retry and RetryAds
 * outlive the scene, and tell the next Start whether to show the home screen or go straight into a
 * run.
 */
#include "game/flow/FollowCamera.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "game/GameServices.h"
#include "game/audio/SoundController.h"
#include "game/coins/CoinAnim.h"
#include "game/flow/Keys.h"
#include "game/flow/Objects.h"
#include "game/services/FireBaseCheck.h"
#include "game/services/GoogleAds.h"
#include "game/shop/CarChoice.h"
#include "game/shop/ShopScreenSetting.h"
#include "game/vehicle/MainController.h"

namespace game {
namespace {

// A panel the scene does not supply is skipped, so callers need no null test of their own.
void show(const rl::Ref<rl::GameObject>& object, bool visible) {
    if (object) object->setActive(visible);
}

bool shown(const rl::Ref<rl::GameObject>& panel) {
    return panel && panel->activeSelf();
}

void clickSound() {
    if (SoundController::Instance) SoundController::Instance->OnButtonTap();
}

// A car template is usable when it carries a MainController with a TargetedCar.
bool isDrivable(rl::GameObject& car) {
    // The same search as in Start, so a car accepted here also gives Start its controller and its
    // camera target.
    auto* controller = car.getComponentInChildren<MainController>();
    return controller && controller->TargetedCar;
}

}  // namespace

void FollowCamera::Awake() {
    instance = this;
    best_ = prefs().watch(keys::kBest);
    coins_ = prefs().watch(keys::kCoin);
    // Starts from the real state, so a scene that loads while the window is in the background does
    // not count as a loss of focus.
    hadFocus_ = platform().app->focused();
    prefs().setInt(keys::kFirstCoin, 0);
    // The car must exist before Start, which looks for the controller inside Player.
    createCar();
}

// Builds the saved car. A saved index outside the list (a file edited by hand, a list that
// got shorter), a car that was never bought or reached, or a template that cannot be
// driven falls back to car 0, with an error line.
void FollowCamera::createCar() {
    int index = prefs().getInt(keys::kLivePlayer);
    const int count = static_cast<int>(PlayerList.size());
    if (index < 0 || index >= count || !PlayerList[static_cast<std::size_t>(index)]) {
        rl::log::error("LivePlayer " + std::to_string(index) + " is not a car of the list of " +
                       std::to_string(count) + "; driving car 0");
        index = 0;
    } else if (!shop::carOwned(index)) {
        rl::log::error("LivePlayer " + std::to_string(index) + " names car " +
                       std::to_string(index) + ", which is not unlocked; driving car 0");
        index = 0;
        // Only this case corrects the saved choice; an index outside the list stays saved, and its
        // error line comes again at the next load.
        prefs().setInt(keys::kLivePlayer, 0);
    }
    // The fallback to 0 does not prove that car 0 exists: an empty list gets here with index 0 and
    // must stop before the list is read.
    if (PlayerList.empty() || !PlayerList[0]) {
        rl::log::error("FollowCamera: the car list is empty");
        return;
    }
    rl::GameObject* car = engine().instantiate(*PlayerList[static_cast<std::size_t>(index)]);
    // Car 0 is the last resort and is kept even when it fails the test; Start then logs the
    // missing controller.
    if (car && !isDrivable(*car) && index != 0) {
        rl::log::error("car " + std::to_string(index) +
                       " has no MainController with a TargetedCar; driving car 0");
        engine().destroy(car);
        car = engine().instantiate(*PlayerList[0]);
        index = 0;
    }
    if (!car) return;
    car->setName("Player");
    Player = car;
    // This is the car really built, which after a fallback can differ from the saved LivePlayer.
    PlayerIndex = index;
}

void FollowCamera::Start() {
    if (GoogleAds::instance) GoogleAds::instance->HideTopBanner();
    PlayerMovement = false;
    if (!EggObject) {
        show(Egg, true);
        EggObject = Egg;
    }
    if (Player) carController = Player->getComponentInChildren<MainController>();
    if (carController && carController->TargetedCar) {
        target = &carController->TargetedCar->transform();
    } else {
        rl::log::error("FollowCamera: car " + (Player ? Player->name() : std::string("(none)")) +
                       " has no MainController with a TargetedCar");
    }
    // A kinematic body ignores gravity and forces, so the car waits in place until EggMove
    // switches this off.
    if (auto* body = bodyOf(target ? &target->gameObject() : nullptr)) body->setKinematic(true);

    // A retry skips the home screen and starts by itself: PlayGame comes after 1 second and
    // EggMove 1 second later, so egg and car are released about 2 seconds from here.
    if (Retry != 0) {
        show(InfoBord, false);
        show(GamePlayPanel, true);
        Invoke("PlayGame", 1.0f);
    } else {
        show(HomePanel, true);
    }

    // Only the first retry arms the ad. Retry goes from 0 to 1 on the first reload, this sets
    // RetryAds, and the next press of the retry button then tries to show an ad instead of
    // counting on to 2.
    if (Retry == 1) {
        if (FireBaseCheck::IsAdsOn) {
            RetryAds = true;
            setRetryImage(1);
        }
    } else {
        RetryAds = false;
        setRetryImage(0);
    }

    if (!tPlayer) {
        tPlayer = target ? &target->gameObject() : nullptr;
        if (tPlayer) {
            tFollowTarget = &tPlayer->transform();
            if (cam) {
                cam->lookAt = tFollowTarget;
                cam->follow = tFollowTarget;
            }
        }
    }
    // The home screen keeps the car in the middle, above the PLAY button; the run's look
    // ahead comes back when the car sets off.
    if (cam) {
        // Must be read before x is set to 0, since EggMove restores the offset from this copy.
        runOffset_ = cam->offset;
        if (Retry == 0) cam->offset.x = 0;
    }
}

void FollowCamera::setRetryImage(int index) {
    // A missing button or a short image list leaves the picture as it is. The index must not be
    // negative; the callers here pass 0 or 1.
    if (!RetryButton || index >= static_cast<int>(RetryImages.size())) return;
    if (auto* image = RetryButton->getComponent<rl::Image>())
        image->sprite = RetryImages[static_cast<std::size_t>(index)];
}

void FollowCamera::Update() {
    ScoreSet();
    Onback();
    if (platform().app->kind() == rl::PlatformKind::Desktop &&
        rl::input().getKeyDown(rl::Key::Escape))
        desktopEscape();
    pauseWhenUnfocused();
    // Labels, back key and focus are dealt with above, so they keep working when no drivable car
    // was found.
    if (!carController) return;
    // Left wins while both directions are held.
    if (MoveLeft) {
        show(InfoBord, false);
        carController->LeftMove();
    } else if (MoveRight) {
        show(InfoBord, false);
        carController->RightMove();
    }
}

// Converts the number only when it differs from the last one. The made flag covers the first call,
// when the number may equal the initial value although no text has been built. The returned
// reference points into this object and changes with its next conversion, so each shown number
// needs its own object.
const std::string& FollowCamera::ShownNumber::of(int now) {
    if (!made || now != value) {
        value = now;
        made = true;
        text = std::to_string(now);
    }
    return text;
}

void FollowCamera::ScoreSet() {
    auto give = [](rl::Text* label, const std::string& number, std::string_view unit) {
        if (!label) return;
        // Unchanged text is left as it is: no new string every frame.
        std::string& text = label->text;
        // Compares in pieces to avoid joining strings. The length test is needed: for number 12
        // and unit M, the old text 120M also starts with 12 and ends with M, but it has four
        // characters instead of three.
        if (text.size() == number.size() + unit.size() && text.starts_with(number) &&
            text.ends_with(unit))
            return;
        text.assign(number).append(unit);
    };
    const std::string& best = shownBest_.of(best_.getInt());
    const std::string& coins = shownCoins_.of(coins_.getInt());
    for (auto* label : {&BestScoreText, &BestScoreText_InGame, &BestScoreText_Home})
        give(label->get(), best, "M");
    give(LiveScoreText.get(), shownLive_.of(LiveScore), "M");
    for (auto* label : {&Coin_Home, &Coin_InGame}) give(label->get(), coins, "");
}

void FollowCamera::Onback() {
    // Android reports its back button as Escape; the desktop key has its own handler, so the two
    // never act on the same press.
    if (platform().app->kind() != rl::PlatformKind::Android) return;
    if (rl::input().getKey(rl::Key::Escape)) show(ExitDialog, true);
}

bool FollowCamera::inRun() const {
    // GameOver is static and can still be true from the run before until EggMove clears it.
    // Requiring eggDropped_ keeps the countdown of a retry from being taken for a finished run.
    const bool eggHit = eggDropped_ && GameOver;
    return shown(GamePlayPanel) && !shown(GameOverPanel) && !eggHit;
}

// One press acts on one thing, and the order decides which: the exit dialog comes first, then
// settings, then the screens that lead home, and only then pause. Moving the pause test up would
// let Escape toggle the pause behind an open dialog.
void FollowCamera::desktopEscape() {
    if (shown(ExitDialog))
        AppCancel();
    else if (shown(SettingPanel))
        CloseSetting();
    else if (shown(StorePanel) || shown(StagePanel) || shown(GameOverPanel))
        Home(0);
    else if (shown(PausePanel) || inRun())
        PauseGame();
    else if (shown(HomePanel))
        show(ExitDialog, true);
}

void FollowCamera::pauseWhenUnfocused() {
    const bool focused = platform().app->focused();
    // Acts only on the change from focused to unfocused. The time scale test matters because
    // togglePause would resume a game that is already paused. Regaining focus does not resume the
    // run; the player does that.
    if (hadFocus_ && !focused && inRun() && rl::time().timeScale() != 0) togglePause();
    hadFocus_ = focused;
}

void FollowCamera::PlayGame() {
    Invoke("EggMove", 1.0f);
}

// The real start of a run: until now both bodies were held still and GameOver could carry over
// from the last run. Clearing it lets coins count again.
void FollowCamera::EggMove() {
    if (Logo)
        if (auto* animator = Logo->getComponent<rl::Animator>()) animator->setTrigger("play");
    if (auto* body = bodyOf(EggObject.get())) body->setKinematic(false);
    show(HomePanel, false);
    show(GamePlayPanel, true);
    GameOver = false;
    if (cam) cam->offset = runOffset_;
    eggDropped_ = true;
    if (auto* body = bodyOf(target ? &target->gameObject() : nullptr)) body->setKinematic(false);
}

// Only records the held direction; Update steers on each frame until StopCar clears it.
void FollowCamera::LeftMove() {
    MoveLeft = true;
    HitParti = true;
}

void FollowCamera::RightMove() {
    MoveRight = true;
    HitParti = true;
}

// Clears both directions at once, so letting go of one button also ends a press on the other.
void FollowCamera::StopCar() {
    MoveLeft = false;
    MoveRight = false;
    HitParti = false;
    if (carController) carController->StopCar();
}

void FollowCamera::ReloadGame(int index) {
    clickSound();
    normalPace();
    // Copied because RetryAds is cleared below, while the last test still has to know that this
    // was the ad retry.
    const bool adRetry = RetryAds;
    if (adRetry) {
        setRetryImage(0);
        GoogleAds* ads = GoogleAds::instance.get();
        if (FireBaseCheck::IsAdsOn && ads && ads->interstitialReady()) {
            // The ad manager reloads the home screen when the ad closes.
            ads->ShowInterstitialAd();
            // Retry and RetryAds stay untouched on this path, and no scene is loaded here.
            return;
        }
        // With no ad ready, the armed retry returns to the home screen: Start sees Retry 0, and
        // the count begins again.
        Retry = 0;
        RetryAds = false;
    }
    if (!adRetry) Retry = Retry + 1;
    engine().loadScene(index);
}

void FollowCamera::Home(int index) {
    clickSound();
    // Must be 0 before the scene loads, or the next Start would go straight into a run.
    Retry = 0;
    normalPace();
    engine().loadScene(index);
    if (GoogleAds::instance) GoogleAds::instance->DestroyBannerAd();
}

void FollowCamera::PauseGame() {
    clickSound();
    togglePause();
}

// A scale of 0 means paused and anything else means running: from 1 the panel opens and time
// stops, from 0 the panel closes and time runs at 1. It makes no click, so loss of focus can pause
// silently; PauseGame adds the sound for the button.
void FollowCamera::togglePause() {
    const float scale = rl::time().timeScale();
    show(PausePanel, scale != 0);
    rl::time().setTimeScale(scale == 0 ? 1.0f : 0.0f);
}

void FollowCamera::OpenStore() {
    if (GoogleAds::instance) GoogleAds::instance->HideTopBanner();
    clickSound();
    // There is no default, so a new kind of shop screen opens nothing until it has its own case.
    switch (shop::shopScreen()) {
        case shop::ShopScreenKind::List:
            return show(StorePanel, true);
        case shop::ShopScreenKind::Carousel:
            return show(CarCarouselPanel, true);
        case shop::ShopScreenKind::Store:
            return show(StoreScreenPanel, true);
    }
}

void FollowCamera::OpenStage() {
    clickSound();
    // The store screen picks a theme with each car and has no theme screen of its own.
    show(shop::shopScreen() == shop::ShopScreenKind::List ? StagePanel : BackCarouselPanel, true);
    if (GoogleAds::instance) GoogleAds::instance->HideTopBanner();
}

void FollowCamera::CloseStage() {
    clickSound();
    show(StagePanel, false);
}

void FollowCamera::CloseStore() {
    clickSound();
    // Loading the scene again, rather than hiding the panel, makes Awake run createCar, so a newly
    // saved car choice takes effect.
    engine().loadScene(0);
}

void FollowCamera::OpenSetting() {
    clickSound();
    show(SettingPanel, true);
}

void FollowCamera::CloseSetting() {
    clickSound();
    show(SettingPanel, false);
}

void FollowCamera::OpenPrivecy() {
    platform().urls->open(settings().get("privacy_url"));
}

void FollowCamera::ButtonTep() {
    clickSound();
}

void FollowCamera::AppExit() {
    platform().app->requestQuit();
}

void FollowCamera::AppCancel() {
    show(ExitDialog, false);
}

// Prefers a rewarded ad and falls back to an interstitial; with neither ready the button does
// nothing.
void FollowCamera::CoinAnim() {
    if (!FireBaseCheck::IsAdsOn || !FireBaseCheck::IsGoogleAds) return;
    GoogleAds* ads = GoogleAds::instance.get();
    if (!ads) return;
    if (ads->rewardedReady())
        ads->ShowRewardedAd();
    else if (ads->interstitialReady())
        ads->ShowInterstitialAd();
}

// Starts the flyers 0.05 seconds apart, so the fifth sets off about 0.2 seconds after the first.
// Once the list is copied, the loop no longer uses this controller, which may go with its scene
// during a wait; the test on each reference skips flyers that are gone. The class name is written
// in full because the method CoinAnim hides it here.
rl::Routine FollowCamera::doCoinAnimation() {
    // The routine runs on the ad manager's object and keeps the flyers of this load.
    const std::vector<rl::Ref<::game::CoinAnim>> flyers = CoinsAnimation;
    for (const auto& flyer : flyers) {
        if (flyer) flyer->doAnimate();
        co_await rl::WaitSeconds{0.05f};
    }
}

void GamePlayPanel::Start() {
    // The hint is for runs begun from the home screen; on a retry FollowCamera::Start hides it.
    if (FollowCamera::Retry == 0 && InfoBord) InfoBord->setActive(true);
}

void FollowCamera::bind(rl::TypeRegistry& r) {
    using F = FollowCamera;
    // The run controller's start must come before the background manager's, which
    // measures the car it sets up.
    r.add<F, rl::Behaviour>("FollowCamera")
        .order(-100)
        .instance("instance", &F::instance)
        .classField("Retry", &F::Retry)
        .classField("RetryAds", &F::RetryAds)
        .classField("GameOver", &F::GameOver)
        .classField("PlayerMovement", &F::PlayerMovement)
        .classField("LiveScore", &F::LiveScore)
        .classField("HitParti", &F::HitParti)
        .field("Egg", &F::Egg)
        .field("EggObject", &F::EggObject)
        .field("AdsButton", &F::AdsButton)
        .field("Logo", &F::Logo)
        .field("LiveScoreText", &F::LiveScoreText)
        .field("BestScoreText", &F::BestScoreText)
        .field("BestScoreText_InGame", &F::BestScoreText_InGame)
        .field("BestScoreText_Home", &F::BestScoreText_Home)
        .field("Coin_Home", &F::Coin_Home)
        .field("Coin_InGame", &F::Coin_InGame)
        .field("InfoBord", &F::InfoBord)
        .field("PlayerList", &F::PlayerList)
        .field("HomePanel", &F::HomePanel)
        .field("StagePanel", &F::StagePanel)
        .field("GamePlayPanel", &F::GamePlayPanel)
        .field("GameOverPanel", &F::GameOverPanel)
        .field("PausePanel", &F::PausePanel)
        .field("StorePanel", &F::StorePanel)
        .field("SettingPanel", &F::SettingPanel)
        .field("ExitDialog", &F::ExitDialog)
        .field("CarCarouselPanel", &F::CarCarouselPanel)
        .field("BackCarouselPanel", &F::BackCarouselPanel)
        .field("StoreScreenPanel", &F::StoreScreenPanel)
        .field("RetryButton", &F::RetryButton)
        .field("RetryImages", &F::RetryImages)
        .field("CoinsAnimation", &F::CoinsAnimation)
        .field("cam", &F::cam)
        .field("tPlayer", &F::tPlayer)
        .field("tFollowTarget", &F::tFollowTarget)
        .field("Player", &F::Player)
        .field("PlayerIndex", &F::PlayerIndex)
        .field("carController", &F::carController)
        .field("target", &F::target)
        .field("MoveLeft", &F::MoveLeft)
        .field("MoveRight", &F::MoveRight)
        .operation("PlayGame", &F::PlayGame)
        .operation("EggMove", &F::EggMove)
        .operation("LeftMove", &F::LeftMove)
        .operation("RightMove", &F::RightMove)
        .operation("StopCar", &F::StopCar)
        .operation("ReloadGame", &F::ReloadGame)
        .operation("Home", &F::Home)
        .operation("PauseGame", &F::PauseGame)
        .operation("OpenStore", &F::OpenStore)
        .operation("OpenStage", &F::OpenStage)
        .operation("CloseStage", &F::CloseStage)
        .operation("CloseStore", &F::CloseStore)
        .operation("OpenSetting", &F::OpenSetting)
        .operation("CloseSetting", &F::CloseSetting)
        .operation("OpenPrivecy", &F::OpenPrivecy)
        .operation("ButtonTep", &F::ButtonTep)
        .operation("AppExit", &F::AppExit)
        .operation("AppCancel", &F::AppCancel)
        .operation("CoinAnim", &F::CoinAnim)
        .operation("ShowVideoAds", &F::ShowVideoAds)
        .operation("ScoreSet", &F::ScoreSet)
        .operation("Onback", &F::Onback);
}

// The class shares its name with FollowCamera's GamePlayPanel field; inside FollowCamera the plain
// name means the field, a panel object.
void GamePlayPanel::bind(rl::TypeRegistry& r) {
    r.add<GamePlayPanel, rl::Behaviour>("GamePlayPanel")
        .field("InfoBord", &GamePlayPanel::InfoBord);
}

}  // namespace game
