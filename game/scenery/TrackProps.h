#pragma once
// Small props along the course that act on the car or on their own looks: the car
// stopper, the spark area and the station.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/prefs/PrefStore.h"

namespace rl {
class TypeRegistry;
class SpriteRenderer;
}  // namespace rl

namespace game {

class CarController;

// Switches off both wheel motors of a car with the two-wheel controller that runs into it.
// They stay off until the controller's next drive input.
class CarStoper : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    rl::Ref<CarController> carController;  // of the last car that touched it

    void OnCollisionEnter2D(const rl::Collision2D& collision) override;
};

// When the egg or an obstacle enters the area while a drive button is held, the spark
// (the first child) starts again and the egg-and-car clink plays.
class EggSpark : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    void OnTriggerEnter2D(rl::Collider2D& other) override;
};

// Tints a station with the colour of the current theme, read again every frame. A station
// whose main sprite is a car is not drawn while car 10 is driven.
class CarStation : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    static constexpr int kHiddenWithCar = 10;

    std::vector<rl::Color> StColor;       // per theme number
    rl::Ref<rl::SpriteRenderer> sp;       // the first child's
    rl::Ref<rl::SpriteRenderer> spLight;  // the third child's, for a station that is no car
    bool isCar = false;

    void Start() override;
    void Update() override;

  private:
    rl::PrefStore::Watched theme_, car_;  // "LiveBack" and "LivePlayer"
    // What the sprites were last given: the keys are read every frame, the sprites are
    // written only when the theme, the car or the sprites themselves change.
    struct Applied {
        int theme = -1;
        bool hidden = false;
        const rl::SpriteRenderer* main = nullptr;
        const rl::SpriteRenderer* light = nullptr;
        bool operator==(const Applied&) const = default;
    };
    Applied applied_;
};

}  // namespace game
