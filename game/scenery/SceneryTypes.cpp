#include "game/scenery/SceneryTypes.h"

#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShape.h"
#include "engine/ui/Graphic.h"
#include "game/scenery/BackGraundManager.h"

namespace game {

void registerSceneryBehaviours(rl::TypeRegistry& r) {
    using B = BackGraundManager;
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
    r.add<ColorChangerFlore, rl::Behaviour>("ColorChangerFlore")
        .field("spriteShapeController", &ColorChangerFlore::spriteShapeController)
        .field("boxImage", &ColorChangerFlore::boxImage)
        .operation("ColorChanger", &ColorChangerFlore::ColorChanger);
    r.add<BGobjectChecker, rl::Behaviour>("BGobjectChecker")
        .field("LiveBack", &BGobjectChecker::LiveBack)
        .field("TargetOBG", &BGobjectChecker::TargetOBG)
        .field("Lights", &BGobjectChecker::Lights)
        .field("Player", &BGobjectChecker::Player);
}

}  // namespace game
