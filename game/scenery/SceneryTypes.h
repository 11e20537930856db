#pragma once
namespace rl {
class TypeRegistry;
}
namespace game {
// BackGraundManager, ColorChangerFlore and BGobjectChecker.
void registerSceneryBehaviours(rl::TypeRegistry& registry);
}  // namespace game
