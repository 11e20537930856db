/*
 * Forwards each call to the tween system registered with the engine that the given object belongs
 * to, so callers need no reference to the system. The lookup is repeated on every call and nothing
 * is kept here.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"

namespace rl::tween {

namespace {

// May return null after logging; callers that return a tween then hand back an empty handle, whose
// chained setters are harmless.
TweenSystem* systemOf(const GameObject& object) {
    TweenSystem* system = object.engine().service<TweenSystem>();
    if (!system) log::error("Tween: no tween system");
    return system;
}

}  // namespace

Tween move(GameObject& object, Vec3 to, float seconds) {
    TweenSystem* system = systemOf(object);
    return system ? system->move(object, to, seconds) : Tween();
}

Tween moveLocal(GameObject& object, Vec3 to, float seconds) {
    TweenSystem* system = systemOf(object);
    return system ? system->moveLocal(object, to, seconds) : Tween();
}

Tween scale(GameObject& object, Vec3 to, float seconds) {
    TweenSystem* system = systemOf(object);
    return system ? system->scale(object, to, seconds) : Tween();
}

// A component has no lookup of its own here, so its game object leads to the engine.
Tween fade(Component& target, float alpha, float seconds) {
    TweenSystem* system = systemOf(target.gameObject());
    return system ? system->fade(target, alpha, seconds) : Tween();
}

Tween fade(GameObject& object, float alpha, float seconds) {
    TweenSystem* system = systemOf(object);
    return system ? system->fade(object, alpha, seconds) : Tween();
}

void cancel(GameObject& object) {
    if (TweenSystem* system = systemOf(object)) system->cancel(object);
}

}  // namespace rl::tween
