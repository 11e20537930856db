/*
 * Makes the backdrop, cloud and view-fitting behaviours known to the type registry by handing
 * their classes to bindClasses in one list.
 */
#include "game/scenery/SceneryTypes.h"

#include "engine/core/Registry.h"
#include "game/scenery/BackGraundManager.h"
#include "game/scenery/Parallax.h"
#include "game/scenery/ScreenFit.h"

namespace game {

void registerSceneryBehaviours(rl::TypeRegistry& r) {
    rl::bindClasses<BackGraundManager, ColorChangerFlore, BGobjectChecker, ParallaxBG,
                    CloudsCreater, ResizeCamera, ScreenSize>(r);
}

}  // namespace game
