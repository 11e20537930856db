#pragma once
// Internal to the physics module. Listens to Box2D's contact reports while the world
// steps (and while fixtures are removed between steps), keeps the touching collider
// pairs, and after each step turns them into the behaviours' callbacks.
//
// A pair is two colliders, whatever number of Box2D contacts they share (a wheel may
// touch two segments of a chain): it begins with its first touching contact and ends
// with its last. Its kind (collision or trigger) is fixed when it begins.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsInternal.h"

namespace rl {

class Behaviour;
class Collider2D;

class ContactTracker final : public b2ContactListener {
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Dispatches what was reported since the last call, for physics step `step`:
    // collision begins, collision continues, collision ends, then trigger enters; within
    // each group pairs go in the order their colliders were made.
    void dispatch(std::int64_t step);

  private:
    enum class Kind { Begin, Stay, End, Trigger };
    using Key = std::pair<std::uint64_t, std::uint64_t>;  // the colliders' serials, a < b
    // What one side learns, stored from the lower-serial collider's view ("a").
    struct Report {
        Kind kind = Kind::Begin;
        Key key;
        Ref<Collider2D> a, b;
        Vec2 point;
        Vec2 normal;      // from a towards b
        Vec2 velocityBA;  // b's velocity minus a's at the point
    };
    struct Event {
        bool begin;
        b2Contact* contact;  // for identity only: it may be gone by dispatch time
        bool sensor;
        Report report;
    };
    struct Pair {
        int touching = 0;
        bool sensor = false;
        std::int64_t beganStep = 0;
        Ref<Collider2D> a, b;
        std::vector<b2Contact*> contacts;  // touching now
    };

    void record(b2Contact* contact, bool begin);
    static void measure(b2Contact& contact, bool flipped, Report& report);
    void deliver(const Report& report);
    // The behaviours on `collider`'s object and its body's object, into listeners_.
    void gatherListeners(Collider2D& collider);
    // Some behaviour on `collider`'s objects has an OnCollisionStay2D of its own.
    bool hearsStay(Collider2D& collider);

    std::vector<Event> events_;
    std::map<Key, Pair> pairs_;  // ordered: the same run dispatches in the same order
    std::vector<Report> begins_, stays_, ends_, triggers_;
    std::vector<Ref<Behaviour>> listeners_;
};

}  // namespace rl
