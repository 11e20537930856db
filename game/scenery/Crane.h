#pragma once
// A crane's jib swinging back and forth about the view axis, objects that copy the rotation
// of another object (the cab that turns with the jib), and the one driver per floor segment
// that moves them all.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace rl {
class TypeRegistry;
}

namespace game {

class CraneSwing;

// Swings from -rotationRange to +rotationRange degrees and back, on the game clock since
// the app started: with the defaults one swing there and back every 4 seconds, standing at
// -30 degrees whenever the clock is a multiple of 4 seconds. Moved every frame by the
// CraneSwing above it, which it joins as it starts.
class CrainRot : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    float rotationSpeed = 30;  // degrees per second
    float rotationRange = 30;  // degrees either side of level

    // The angle at `seconds` of game time, degrees.
    float angleAt(double seconds) const;
    // Turns the object to `degrees` of world rotation.
    void swingTo(float degrees);

  private:
    friend class CraneSwing;
    rl::Ref<CraneSwing> swing_;  // the one it joined
};

// Copies the rotation of `roteter` onto its own object every frame, after the cranes have
// swung (the CraneSwing above it, which it joins as it starts, calls it).
class MyRotetion : public rl::Behaviour {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    rl::Ref<rl::GameObject> roteter;  // the object whose rotation is copied

    void copyRotation();

  private:
    friend class CraneSwing;
    rl::Ref<CraneSwing> swing_;  // the one it joined
};

// The driver of a floor segment's cranes: every frame each live CrainRot below it swings
// its object, then each live MyRotetion below it copies its rotation. One behaviour and one
// angle a frame for the whole segment, instead of two behaviours a crane. The cranes and
// cabs join it as they start, so it never looks through the segment's objects for them.
//
// A swing only shows: when the scene's readers settle it before they look (the script
// driver does, the renderer settles before it draws), the frame notes the time alone and
// the cranes are turned to that time's angle when someone looks. Whatever could tell the
// difference turns them first: a crane or cab switched on or off, one joining, the swing
// itself switched off. A segment whose cabs copy something other than its own jibs, or
// whose cranes carry colliders, swings every frame.
class CraneSwing : public rl::Behaviour, public rl::SettleLater {
  public:
    static void bind(rl::TypeRegistry& r);  // its fields and operations by name

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void settle() override;
    void join(CrainRot& crane);
    void join(MyRotetion& copy);
    // `flipped`, one of its cranes or cabs, has just been switched on or off: the swing
    // that waited is done first, with `flipped` as it was before.
    void flipped(const rl::Behaviour& flipped);

  private:
    void settleNow(const rl::Behaviour* flipped);
    void swing(double seconds, const rl::Behaviour* flipped);
    bool mayWait();

    std::vector<rl::Ref<CrainRot>> cranes_;
    std::vector<rl::Ref<MyRotetion>> copies_;
    double swungAt_ = 0;    // the game time of the last Update
    bool waiting_ = false;  // the cranes stand at an older angle than swungAt_'s
    bool checked_ = false;  // mayWait_ holds for the cranes and cabs joined so far
    bool mayWait_ = false;
};

}  // namespace game
