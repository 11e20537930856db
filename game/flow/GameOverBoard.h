#pragma once
// The game-over board's own labels: this run's distance, and a "NEW BEST" mark when the run
// beat the best distance it started from. The best distance itself is the run controller's
// score label, which sits beside its "BEST" caption on the board.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rl {
class Text;
class TypeRegistry;
}  // namespace rl

namespace game {

class GameOverBoard : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name
    rl::Ref<rl::Text> RunScoreText;         // this run's distance, as "57M"
    rl::Ref<rl::GameObject> NewBestMark;    // shown when the run set a new best distance

    // The board shows after the impact, when the run's distance is final.
    void OnEnable() override;
};

}  // namespace game
