#pragma once
// The demo scene's one behaviour, on the gate the car rolls through. It shows the engine's
// moving parts at work: a trigger, a delayed call by name, a routine waiting in game
// time, and a scene reload by build index, which it asks for once per app run.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace rl {
class TypeRegistry;
}

namespace rl::demo {

class DemoDirector : public Behaviour {
  public:
    static inline bool Reloaded = false;  // the one reload has been asked for (lasts the app run)
    static inline Ref<DemoDirector> instance;

    float honkDelay = 1.0f;    // seconds of game time from Start to the honk
    float tickSeconds = 0.5f;  // seconds of game time between the routine's ticks
    int tickCount = 3;         // ticks the routine makes before it ends
    float reloadDelay = 0.5f;  // seconds of game time from the first gate pass to the reload
    int buildIndex = 0;        // the scene to reload

    int gatePasses = 0;  // colliders that entered the gate since this load
    int honks = 0;
    int ticks = 0;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void Honk();
    void Reload();

  private:
    Routine Ticker();
};

void registerDemoTypes(TypeRegistry& registry);

}  // namespace rl::demo
