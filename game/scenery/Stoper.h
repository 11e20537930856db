#pragma once
// The screen-edge stopper: a wall along the left edge of the view as it stood at start, a
// camera that holds still while the car is behind the furthest point it has reached, and
// a warning pulse when the car runs into the wall.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rl {
class TypeRegistry;
class Camera;
}  // namespace rl

namespace game {

class Stoper : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    static constexpr int kCarLayer = 7;

    rl::Ref<rl::Camera> mainCamera;

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const rl::Collision2D& collision) override;
};

}  // namespace game
