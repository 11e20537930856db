#pragma once
namespace rl {
class TypeRegistry;
}
namespace game {
// BackGraundManager, ColorChangerFlore, BGobjectChecker, ParallaxBG, CloudsCreater,
// ResizeCamera and ScreenSize, each by its own bind().
void registerSceneryBehaviours(rl::TypeRegistry& registry);
}  // namespace game
