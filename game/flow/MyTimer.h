#pragma once
// A 30-second countdown shown as minutes and seconds; it runs once per app launch. Once it
// has run out the label reads 00:00 on every later load.
#include <string>

#include "engine/core/Behaviour.h"

namespace rl {
class Text;
class TypeRegistry;
}  // namespace rl

namespace game {

class MyTimer : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);   // its fields and operations by name
    static inline float timeRemaining = 30;  // seconds left; 0 once run out
    static inline bool timerIsRunning = false;

    rl::Ref<rl::Text> timeText;

    void Awake() override;
    void Start() override;
    void Update() override;
    void DisplayTime(float timeToDisplay);

    // "{0:00}:{1:00}" of a number of seconds, rounded up to whole seconds.
    static std::string format(float timeToDisplay);
};

}  // namespace game
