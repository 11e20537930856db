#include "game/flow/FlowTypes.h"

#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CameraRig.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "game/coins/CoinAnim.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/GameOver.h"
#include "game/flow/GameOverBoard.h"
#include "game/flow/GhostCar.h"
#include "game/flow/MyTimer.h"
#include "game/flow/RunRecorder.h"
#include "game/vehicle/MainController.h"

namespace game {

void registerFlowBehaviours(rl::TypeRegistry& r) {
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

    r.add<GamePlayPanel, rl::Behaviour>("GamePlayPanel")
        .field("InfoBord", &GamePlayPanel::InfoBord);

    r.add<MyTimer, rl::Behaviour>("MyTimer")
        .classField("timeRemaining", &MyTimer::timeRemaining)
        .classField("timerIsRunning", &MyTimer::timerIsRunning)
        .field("timeText", &MyTimer::timeText)
        .operation("DisplayTime", &MyTimer::DisplayTime);

    using G = GameOver;
    r.add<G, rl::Behaviour>("GameOver")
        .field("bounceForce", &G::bounceForce)
        .field("bounceForce2", &G::bounceForce2)
        .field("GameOverPointPref", &G::GameOverPointPref)
        .field("CarrotPref", &G::CarrotPref)
        .field("Dot1Pref", &G::Dot1Pref)
        .field("Dot2Pref", &G::Dot2Pref)
        .field("party", &G::party)
        .field("camEgg", &G::camEgg)
        .field("cnt", &G::cnt)
        .classField("beatBest", &G::beatBest)
        .operation("RemoveTarget", &G::RemoveTarget)
        .operation("SlowMotion", &G::SlowMotion)
        .operation("SlowMotionStop", &G::SlowMotionStop);

    // The recorder runs its steps after the run controller's; it moves the ghost itself.
    using R = RunRecorder;
    r.add<R, rl::Behaviour>("RunRecorder")
        .order(50)
        .instance("instance", &R::instance)
        .field("GhostButtonText", &R::GhostButtonText)
        .field("FlagPref", &R::FlagPref)
        .field("hasBest", &R::hasBest)
        .field("bestSteps", &R::bestSteps)
        .field("bestMetres", &R::bestMetres)
        .field("steps", &R::steps)
        .field("recording", &R::recording)
        .field("finished", &R::finished)
        .field("ghost", &R::ghost)
        .operation("ToggleGhost", &R::ToggleGhost);

    r.add<GhostCar, rl::Behaviour>("GhostCar")
        .field("shownStep", &GhostCar::shownStep)
        .field("finished", &GhostCar::finished);

    r.add<GameOverBoard, rl::Behaviour>("GameOverBoard")
        .field("RunScoreText", &GameOverBoard::RunScoreText)
        .field("NewBestMark", &GameOverBoard::NewBestMark);
}

}  // namespace game
