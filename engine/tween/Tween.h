#pragma once
// The game's way to start tweens: each call goes to the running engine's TweenSystem
// (see TweenSystem.h for the rules). Without a tween system a call logs one error line and
// returns a handle that does nothing.
#include "engine/tween/TweenSystem.h"

namespace rl::tween {

Tween move(GameObject& object, Vec3 to, float seconds);
Tween moveLocal(GameObject& object, Vec3 to, float seconds);
Tween scale(GameObject& object, Vec3 to, float seconds);
Tween fade(Component& target, float alpha, float seconds);
Tween fade(GameObject& object, float alpha, float seconds);
void cancel(GameObject& object);

}  // namespace rl::tween
