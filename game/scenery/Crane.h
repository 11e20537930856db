#pragma once
// A crane's jib swinging back and forth about the view axis, objects that copy the rotation
// of another object (the cab that turns with the jib), and the one driver per floor segment
// that moves them all.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace rl {
class TypeRegistry;
}

namespace game {

// Swings from -rotationRange to +rotationRange degrees and back, on the game clock since
// the app started: with the defaults one swing there and back every 4 seconds, standing at
// -30 degrees whenever the clock is a multiple of 4 seconds. Moved every frame by the
// CraneSwing above it, which it joins as it starts.
class CrainRot : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    void Start() override;

    float rotationSpeed = 30;  // degrees per second
    float rotationRange = 30;  // degrees either side of level

    // The angle at `seconds` of game time, degrees.
    float angleAt(double seconds) const;
    // Turns the object to `degrees` of world rotation.
    void swingTo(float degrees);
};

// Copies the rotation of `roteter` onto its own object every frame, after the cranes have
// swung (the CraneSwing above it, which it joins as it starts, calls it).
class MyRotetion : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    void Start() override;

    rl::Ref<rl::GameObject> roteter;  // the object whose rotation is copied

    void copyRotation();
};

// The driver of a floor segment's cranes: every frame each live CrainRot below it swings
// its object, then each live MyRotetion below it copies its rotation. One behaviour and one
// angle a frame for the whole segment, instead of two behaviours a crane. The cranes and
// cabs join it as they start, so it never looks through the segment's objects for them.
class CraneSwing : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    void Update() override;
    void join(CrainRot& crane) { cranes_.emplace_back(&crane); }
    void join(MyRotetion& copy) { copies_.emplace_back(&copy); }

  private:
    std::vector<rl::Ref<CrainRot>> cranes_;
    std::vector<rl::Ref<MyRotetion>> copies_;
};

}  // namespace game
