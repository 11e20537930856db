#include "game/scenery/SceneryTypes.h"

#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShape.h"
#include "engine/ui/Graphic.h"
#include "game/scenery/BackGraundManager.h"
#include "game/scenery/Parallax.h"
#include "game/scenery/ScreenFit.h"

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

    // After the camera rigs (order 0) in LateUpdate, so a layer sees the view of its frame.
    r.add<ParallaxBG, rl::Behaviour>("ParallaxBG")
        .order(100)
        .field("cameraPlayer", &ParallaxBG::cameraPlayer)
        .field("length", &ParallaxBG::length)
        .field("startPos", &ParallaxBG::startPos)
        .field("speedParallax", &ParallaxBG::speedParallax);
    r.add<CloudsCreater, rl::Behaviour>("CloudsCreater")
        .field("clouds", &CloudsCreater::clouds)
        .field("cloudsLayer", &CloudsCreater::cloudsLayer)
        .field("Iscreate", &CloudsCreater::Iscreate)
        .operation("Cl_Create", &CloudsCreater::Cl_Create)
        .operation("creatTrue", &CloudsCreater::creatTrue)
        .operation("DestroyCL", &CloudsCreater::DestroyCL);
    // Fitted when the camera is created, before the backdrops stretch themselves.
    r.add<ResizeCamera, rl::Behaviour>("ResizeCamera").order(-200).field("sp", &ResizeCamera::sp);
    r.add<ScreenSize, rl::Behaviour>("ScreenSize").field("sr", &ScreenSize::sr);
}

}  // namespace game
