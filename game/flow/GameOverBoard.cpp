/*
 * Copies the distance and the new-best flag from class-wide state each time the board is enabled;
 * it does not watch them, so a later change shows only at the next enable.
 */
#include "game/flow/GameOverBoard.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/GameOver.h"

namespace game {

void GameOverBoard::OnEnable() {
    if (RunScoreText) RunScoreText->text = std::to_string(FollowCamera::LiveScore) + "M";
    if (NewBestMark) NewBestMark->setActive(GameOver::beatBest);
}

void GameOverBoard::bind(rl::TypeRegistry& r) {
    r.add<GameOverBoard, rl::Behaviour>("GameOverBoard")
        .field("RunScoreText", &GameOverBoard::RunScoreText)
        .field("NewBestMark", &GameOverBoard::NewBestMark);
}

}  // namespace game
