#pragma once
// Fitting the view to the screen: the camera's height, and a backdrop stretched over it.
#include "engine/core/Behaviour.h"

namespace rl {
class TypeRegistry;
class SpriteRenderer;
}  // namespace rl

namespace game {

// On the main camera: a fixed view height on ordinary screens; on screens at most half as
// wide as tall, a height that makes the view a little narrower than a reference sprite.
class ResizeCamera : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    rl::Ref<rl::SpriteRenderer> sp;  // the reference sprite

    void Awake() override { Fitcam(sp.get()); }
    void Fitcam(rl::SpriteRenderer* reference);
};

// On a full-screen backdrop: stretches its sprite once to cover the whole view.
class ScreenSize : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    rl::Ref<rl::SpriteRenderer> sr;

    void Start() override;
};

}  // namespace game
