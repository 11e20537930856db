#pragma once
namespace rl {
class TypeRegistry;
}
namespace game {
// Registers FireBaseCheck, GoogleAds, GDPRScript and InternetConnectivityChecker, each by its
// own bind (the core types first, when they are missing).
void registerServiceBehaviours(rl::TypeRegistry& registry);
}  // namespace game
