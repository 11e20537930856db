#include "game/flow/FlowTypes.h"

#include "game/flow/FollowCamera.h"
#include "game/flow/GameOver.h"
#include "game/flow/GameOverBoard.h"
#include "game/flow/GhostCar.h"
#include "game/flow/MyTimer.h"
#include "game/flow/RunRecorder.h"

namespace game {

void registerFlowBehaviours(rl::TypeRegistry& r) {
    FollowCamera::bind(r);
    GamePlayPanel::bind(r);
    MyTimer::bind(r);
    GameOver::bind(r);
    RunRecorder::bind(r);
    GhostCar::bind(r);
    GameOverBoard::bind(r);
}

}  // namespace game
