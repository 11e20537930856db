#include "game/scenery/SceneryTypes.h"

#include "game/scenery/BackGraundManager.h"
#include "game/scenery/Parallax.h"
#include "game/scenery/ScreenFit.h"

namespace game {

void registerSceneryBehaviours(rl::TypeRegistry& r) {
    BackGraundManager::bind(r);
    ColorChangerFlore::bind(r);
    BGobjectChecker::bind(r);
    ParallaxBG::bind(r);
    CloudsCreater::bind(r);
    ResizeCamera::bind(r);
    ScreenSize::bind(r);
}

}  // namespace game
