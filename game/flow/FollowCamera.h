#pragma once
// The spine of a run: builds the car, switches between the home screen and play, drops
// the egg, forwards the drive buttons to the car, keeps the score labels, and owns the
// class-wide run state every other part reads.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/prefs/PrefStore.h"

namespace rl {
class CameraRig;
class Sprite;
class Template;
class Text;
class TypeRegistry;
}  // namespace rl

namespace game {

class MainController;
class CoinAnim;

class FollowCamera : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    // Run state, one copy for the whole app.
    static inline rl::Ref<FollowCamera> instance;
    static inline int Retry = 0;                // consecutive retries since the home screen
    static inline bool RetryAds = false;        // the next retry is an ad retry
    static inline bool GameOver = false;        // the egg was hit; no driving
    static inline bool PlayerMovement = false;  // the egg has come to rest on the car
    static inline int LiveScore = 0;            // distance of the run in whole metres
    static inline bool HitParti = false;        // a drive button is held

    // Filled in the scene.
    rl::Ref<rl::GameObject> Egg;
    rl::Ref<rl::GameObject> EggObject;
    rl::Ref<rl::GameObject> AdsButton;
    rl::Ref<rl::GameObject> Logo;
    rl::Ref<rl::Text> LiveScoreText, BestScoreText, BestScoreText_InGame, BestScoreText_Home;
    rl::Ref<rl::Text> Coin_Home, Coin_InGame;
    rl::Ref<rl::GameObject> InfoBord;
    std::vector<const rl::Template*> PlayerList;
    rl::Ref<rl::GameObject> HomePanel, StagePanel, GamePlayPanel, GameOverPanel, PausePanel,
        StorePanel, SettingPanel, ExitDialog;
    // The other shop screens, opened instead of the lists as the "shop_screen" setting says.
    rl::Ref<rl::GameObject> CarCarouselPanel, BackCarouselPanel, StoreScreenPanel;
    rl::Ref<rl::GameObject> RetryButton;
    std::vector<const rl::Sprite*> RetryImages;
    std::vector<rl::Ref<::game::CoinAnim>>
        CoinsAnimation;  // the reward burst's flyers, in launch order
    rl::Ref<rl::CameraRig> cam;
    rl::Ref<rl::GameObject> tPlayer;
    rl::Ref<rl::Transform> tFollowTarget;

    // Set at run time.
    rl::Ref<rl::GameObject> Player;
    int PlayerIndex = 0;  // the entry of PlayerList that Player was built from
    rl::Ref<MainController> carController;
    rl::Ref<rl::Transform> target;
    bool MoveLeft = false;
    bool MoveRight = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Buttons and delayed calls.
    void PlayGame();
    void EggMove();
    void LeftMove();
    void RightMove();
    void StopCar();
    void ReloadGame(int index);
    void Home(int index);
    void PauseGame();
    void OpenStore();
    void OpenStage();
    void CloseStage();
    void CloseStore();
    void OpenSetting();
    void CloseSetting();
    void OpenPrivecy();
    void ButtonTep();
    void AppExit();
    void AppCancel();
    void CoinAnim();
    void ShowVideoAds() {}
    // The reward burst: launches the flyers one by one, 0.05 s apart.
    rl::Routine doCoinAnimation();

    void ScoreSet();
    void Onback();

  private:
    void createCar();
    void setRetryImage(int index);
    // The desktop's Escape key (and a gamepad's B or Back): steps back out of whatever is
    // open, pauses and resumes a run, and asks to quit on the home screen.
    void desktopEscape();
    // A run pauses when the window loses the player's attention.
    void pauseWhenUnfocused();
    bool inRun() const;
    void togglePause();

    bool hadFocus_ = true;
    bool eggDropped_ = false;  // EggMove has run in this scene load

    rl::Vec2 runOffset_;  // the rig's offset from the scene: the run looks ahead of the car

    // The score labels' texts, made again only when their numbers change; the labels are
    // still given them every frame.
    struct ShownNumber {
        int value = 0;
        bool made = false;
        std::string text;
        const std::string& of(int now);
    };
    rl::PrefStore::Watched best_, coins_;  // "Best" and "Coin"
    ShownNumber shownBest_, shownCoins_, shownLive_;
};

// Shows the hint board on loads that did not come from a retry.
class GamePlayPanel : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name
    rl::Ref<rl::GameObject> InfoBord;
    void Start() override;
};

}  // namespace game
