/*
 * Hands the behaviours of a run to the type registry in one call; FollowCamera's early place in
 * the start order is set in its own bind.
 */
#include "game/flow/FlowTypes.h"

#include "engine/core/Registry.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/GameOver.h"
#include "game/flow/GameOverBoard.h"
#include "game/flow/GhostCar.h"
#include "game/flow/MyTimer.h"
#include "game/flow/RunRecorder.h"

namespace game {

void registerFlowBehaviours(rl::TypeRegistry& r) {
    rl::bindClasses<FollowCamera, GamePlayPanel, MyTimer, GameOver, RunRecorder, GhostCar,
                    GameOverBoard>(r);
}

}  // namespace game
