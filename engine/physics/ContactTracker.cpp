/*
 * Turns Box2D's contact reports into behaviour callbacks in two phases. During a step each begin
 * or end is only measured and queued; dispatch() then replays the queue into a map of touching
 * collider pairs, sorts what changed into begins, stays, ends and trigger enters, and calls the
 * behaviours on both sides. A pair is keyed by its colliders' serials, lower first, and reports
 * are stored from that lower collider's view. listeners_ is scratch space that each gathering
 * overwrites.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace rl {

// Checks in two stages: an unchanged structure version ends it at once, otherwise the handles are
// compared one by one. The version is stored before that comparison, so a change on some other
// object costs this one a single walk, and its behaviour list is kept.
void physics::ListenerCache::refresh(const GameObject& target) {
    const std::uint64_t now = target.engine().structureVersion();
    if (object == &target && structure == now) return;
    structure = now;
    const auto& components = target.components();
    bool same = object == &target && seen.size() == components.size();
    for (std::size_t i = 0; same && i < components.size(); ++i) {
        const Component* c = components[i].get();
        same = seen[i] == Seen{c, c->handleSlot(), c->handleGeneration()};
    }
    if (same) return;
    object = &target;
    seen.clear();
    behaviours.clear();
    for (const auto& c : components) {
        seen.push_back({c.get(), c->handleSlot(), c->handleGeneration()});
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
    }
}

namespace {

Collider2D* colliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

GameObject& bodyObjectOf(const Collider2D& c) {
    Rigidbody2D* body = c.attachedRigidbody();
    return body ? body->gameObject() : c.gameObject();
}

// Copies the cached pointers into Refs, so a behaviour destroyed by an earlier callback shows up
// as null in deliver() instead of dangling.
void appendBehaviours(const GameObject& object, physics::ListenerCache& cache,
                      std::vector<Ref<Behaviour>>& out) {
    cache.refresh(object);
    for (Behaviour* b : cache.behaviours) out.emplace_back(b);
}

bool listening(const Behaviour& b) {
    return b.isActiveAndEnabled() && !b.destroyRequested() && !b.gameObject().destroyRequested();
}

}  // namespace

// ---- during the step: record only, the world is locked ------------------------------------

void ContactTracker::BeginContact(b2Contact* contact) {
    record(contact, true);
}

void ContactTracker::EndContact(b2Contact* contact) {
    record(contact, false);
}

void ContactTracker::record(b2Contact* contact, bool begin) {
    Collider2D* a = colliderOf(contact->GetFixtureA());
    Collider2D* b = colliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    // Box2D picks the fixture order, so the pair is put in serial order here. Serials 7 and 3 give
    // the key {3, 7} with flipped set, and measure() then negates the normal and velocity.
    bool flipped = a->serial_ > b->serial_;
    if (flipped) std::swap(a, b);
    Event e{begin,
            contact,
            contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor(),
            {}};
    e.report.key = {a->serial_, b->serial_};
    e.report.a.reset(a);
    e.report.b.reset(b);
    // Measured now because the contact may be gone when dispatch() runs; from there on an ended
    // contact is only an address to compare.
    measure(*contact, flipped, e.report);
    events_.push_back(std::move(e));
}

void ContactTracker::measure(b2Contact& contact, bool flipped, Report& report) {
    b2WorldManifold manifold;
    // GetWorldManifold writes nothing when the manifold has no points, as with sensors, so the
    // normal must start out as zero.
    manifold.normal.SetZero();
    contact.GetWorldManifold(&manifold);
    int count = contact.GetManifold()->pointCount;
    b2Body* bodyA = contact.GetFixtureA()->GetBody();
    b2Body* bodyB = contact.GetFixtureB()->GetBody();
    b2Vec2 point(0, 0);
    if (count > 0) {
        for (int i = 0; i < count; ++i) point += manifold.points[i];
        point *= 1.0f / static_cast<float>(count);
    } else {
        // With no contact points, the midpoint between the centres of mass stands in: centres (0,
        // 0) and (4, 2) give (2, 1).
        point = 0.5f * (bodyA->GetWorldCenter() + bodyB->GetWorldCenter());
    }
    b2Vec2 velocityBA = bodyB->GetLinearVelocityFromWorldPoint(point) -
                        bodyA->GetLinearVelocityFromWorldPoint(point);
    float sign = flipped ? -1.0f : 1.0f;
    report.point = physics::fromB2(point);
    report.normal = physics::fromB2(sign * manifold.normal);
    report.velocityBA = physics::fromB2(sign * velocityBA);
}

// ---- after the step -------------------------------------------------------------------------

void ContactTracker::dispatch(std::int64_t step) {
    std::vector<Event> events;
    // Callbacks may remove fixtures and so record new events; those land in the emptied events_
    // and wait for the next dispatch.
    events.swap(events_);
    begins_.clear();
    stays_.clear();
    ends_.clear();
    triggers_.clear();

    for (Event& e : events) {
        const Key& key = e.report.key;
        if (e.begin) {
            Pair& pair = pairs_[key];
            // Counts contacts, not pairs: a wheel on two chain segments goes 1, 2 and reports only
            // the first, then 1, 0 on leaving and ends only at 0.
            if (pair.touching++ == 0) {
                pair.sensor = e.sensor;
                pair.beganStep = step;
                pair.a = e.report.a;
                pair.b = e.report.b;
                e.report.kind = pair.sensor ? Kind::Trigger : Kind::Begin;
                (pair.sensor ? triggers_ : begins_).push_back(e.report);
            }
            pair.contacts.push_back(e.contact);
            continue;
        }
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        Pair& pair = it->second;
        auto c = std::find(pair.contacts.begin(), pair.contacts.end(), e.contact);
        if (c != pair.contacts.end()) pair.contacts.erase(c);
        if (--pair.touching > 0) continue;
        // A trigger pair ends silently, as there is only an enter callback for triggers.
        if (!pair.sensor) {
            e.report.kind = Kind::End;
            ends_.push_back(e.report);
        }
        pairs_.erase(it);
    }

    // Every pair still touching that was touching before this step. Measured now, before
    // any behaviour runs and perhaps removes the contacts.
    for (auto& [key, pair] : pairs_) {
        // Pairs begun in this step have their begin report already. The queue has been replayed by
        // now, so the contacts left in the list are still touching and can be read.
        if (pair.sensor || pair.beganStep >= step || pair.contacts.empty()) continue;
        Collider2D* a = pair.a.get();
        if (!a || !pair.b) continue;
        if (!hearsStay(*a) && !hearsStay(*pair.b)) continue;  // a wheel rolling on the ground
        b2Contact* contact = pair.contacts.front();
        Report report;
        report.kind = Kind::Stay;
        report.key = key;
        report.a = pair.a;
        report.b = pair.b;
        // The front contact may have its fixtures in either order, so the flip is worked out
        // afresh against the lower-serial collider.
        measure(*contact, colliderOf(contact->GetFixtureA()) != a, report);
        stays_.push_back(std::move(report));
    }

    // Stays need no sorting, since they were gathered in the map's key order. The stable sort
    // keeps several reports of one pair as they were recorded.
    auto byPair = [](const Report& l, const Report& r) { return l.key < r.key; };
    for (auto* list : {&begins_, &ends_, &triggers_})
        std::stable_sort(list->begin(), list->end(), byPair);
    for (const auto* list : {&begins_, &stays_, &ends_, &triggers_})
        for (const Report& r : *list) deliver(r);
}

void ContactTracker::gatherListeners(Collider2D& collider) {
    listeners_.clear();
    GameObject& own = collider.gameObject();
    GameObject& bodyObject = bodyObjectOf(collider);
    appendBehaviours(own, collider.ownListeners_, listeners_);
    // Without this test, a collider on its body's own object would have its behaviours called
    // twice.
    if (&bodyObject != &own) appendBehaviours(bodyObject, collider.bodyListeners_, listeners_);
}

bool ContactTracker::hearsStay(Collider2D& collider) {
    gatherListeners(collider);
    return std::any_of(listeners_.begin(), listeners_.end(), [](const Ref<Behaviour>& ref) {
        const Behaviour* b = ref.get();
        return b && b->hearsCollisionStay();
    });
}

// Both sides hear of it, the lower serial first; each side's behaviours sit on the
// collider's object and, when different, on its body's object. Everything is checked
// again before each call, since an earlier call may have switched off or destroyed it.
void ContactTracker::deliver(const Report& report) {
    for (int side = 0; side < 2; ++side) {
        Collider2D* ours = (side == 0 ? report.a : report.b).get();
        Collider2D* other = (side == 0 ? report.b : report.a).get();
        // Only the receiving side must be in the world, so a collider still hears the end of
        // contact with one that was just switched off.
        if (!ours || !other || !ours->inWorld()) continue;
        // Each side gets the normal pointing from itself towards the other, and the other's
        // velocity relative to its own.
        float sign = side == 0 ? 1.0f : -1.0f;
        Collision2D collision{other,
                              ours,
                              &bodyObjectOf(*other),
                              report.point,
                              report.normal * sign,
                              report.velocityBA * sign};

        gatherListeners(*ours);
        for (const Ref<Behaviour>& ref : listeners_) {
            Behaviour* b = ref.get();
            if (!b || !listening(*b)) continue;
            if (!report.a || !report.b) return;  // the scene went away under us
            switch (report.kind) {
                case Kind::Begin:
                    b->OnCollisionEnter2D(collision);
                    break;
                case Kind::Stay:
                    b->OnCollisionStay2D(collision);
                    break;
                case Kind::End:
                    b->OnCollisionExit2D(collision);
                    break;
                case Kind::Trigger:
                    b->OnTriggerEnter2D(*other);
                    break;
            }
        }
    }
}

}  // namespace rl
