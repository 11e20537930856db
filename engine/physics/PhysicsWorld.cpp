#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace rl {

using namespace physics;

// The layer matrix. Our 32 layers do not fit Box2D's 16 category bits, so the filter
// reads the layers the colliders were last seen on.
class PhysicsWorld::Filter final : public b2ContactFilter {
  public:
    explicit Filter(const PhysicsWorld& world) : world_(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        auto* ca = reinterpret_cast<const Collider2D*>(a->GetUserData().pointer);
        auto* cb = reinterpret_cast<const Collider2D*>(b->GetUserData().pointer);
        if (!ca || !cb) return true;
        return world_.layersCollide(ca->layer_, cb->layer_);
    }

  private:
    const PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Engine& engine, const PhysicsWorldDef& def)
    : engine_(engine),
      def_(def),
      world_(std::make_unique<b2World>(toB2(def.gravity))),
      contacts_(std::make_unique<ContactTracker>()),
      filter_(std::make_unique<Filter>(*this)) {
    layerMasks_.fill(0xffffffffu);
    world_->SetContactListener(contacts_.get());
    world_->SetContactFilter(filter_.get());
    b2BodyDef ground;
    ground_ = world_->CreateBody(&ground);
    engine_.addSystem(this);
    engine_.provide<PhysicsWorld>(this);
}

PhysicsWorld::~PhysicsWorld() {
    engine_.removeSystem(this);
    if (engine_.service<PhysicsWorld>() == this) engine_.provide<PhysicsWorld>(nullptr);
    // The components outlive us; they keep their settings and forget the Box2D objects,
    // which go with the world.
    for (Rigidbody2D* b : bodies_) b->detachFromWorld();
    for (Collider2D* c : colliders_) c->detachFromWorld();
    for (WheelJoint2D* j : joints_) j->detachFromWorld();
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(world_->GetGravity());
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    if (!isFinite(gravity)) return log::error("PhysicsWorld: refused a non-finite gravity");
    world_->SetGravity(toB2(gravity));
}

void PhysicsWorld::setLayersCollide(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31)
        return log::error("PhysicsWorld: layers run from 0 to 31");
    auto set = [&](int a, int b) {
        if (collide)
            layerMasks_[a] |= 1u << b;
        else
            layerMasks_[a] &= ~(1u << b);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Touching pairs are looked at again in the next step, new ones may form.
    for (Collider2D* c : colliders_)
        if (c->layer_ == layerA || c->layer_ == layerB)
            for (b2Fixture* f : c->fixtures_) f->Refilter();
}

int PhysicsWorld::nativeBodyCount() const {
    return world_->GetBodyCount();
}

int PhysicsWorld::nativeJointCount() const {
    return world_->GetJointCount();
}

int PhysicsWorld::nativeProxyCount() const {
    return world_->GetProxyCount();
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return true;
    return (layerMasks_[layerA] >> layerB) & 1u;
}

// ---- membership -------------------------------------------------------------------------

void PhysicsWorld::addBody(Rigidbody2D& body) {
    body.serial_ = nextSerial();
    body.create();
    bodies_.push_back(&body);
    bodiesUnsorted_ = true;
    reattachBelow(body);
    for (WheelJoint2D* j : joints_)
        if (!j->alive()) j->tryCreate();
}

void PhysicsWorld::removeBody(Rigidbody2D& body) {
    releaseJointsOf(body);  // joints first, then the shapes, then the body
    std::vector<Collider2D*> orphans;
    orphans.swap(body.colliders_);
    // The body goes whole, with all its fixtures in one pass; taking them off one by one
    // would cost a walk of the body's list each.
    for (Collider2D* c : orphans) {
        c->forgetFixtures();
        c->body_ = nullptr;
    }
    body.release();
    std::erase(bodies_, &body);
    // Colliders that stay move to the next body up, or to a static body of their own.
    for (Collider2D* c : orphans)
        if (c->registered_ && c->enabled() && !c->destroyRequested() &&
            staysActive(c->gameObject()))
            c->attach();
}

// Only a collider that was there before the body can move onto it: one with a static body
// of its own, or one on a body at or above the body's object. A scene's build makes parents
// first, so there usually is none, and the walk through the body's whole subtree is saved.
bool PhysicsWorld::collidersBelowMove(const Rigidbody2D& body) const {
    const Transform& top = body.transform();
    auto below = [&top](const Collider2D* c) { return c->transform().isChildOf(top); };
    if (std::any_of(looseColliders_.begin(), looseColliders_.end(), below)) return true;
    for (const Rigidbody2D* other : bodies_)
        if (other != &body && top.isChildOf(other->transform()) &&
            std::any_of(other->colliders_.begin(), other->colliders_.end(), below))
            return true;
    return false;
}

void PhysicsWorld::reattachBelow(Rigidbody2D& body) {
    if (!collidersBelowMove(body)) return;
    std::vector<Transform*> stack{&body.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (const auto& component : t->gameObject().components()) {
            auto* c = dynamic_cast<Collider2D*>(component.get());
            if (!c || !c->registered_ || c->findBody() == c->body_) continue;
            c->detach();
            c->attach();
        }
        for (Transform* child : t->children()) stack.push_back(child);
    }
}

void PhysicsWorld::addCollider(Collider2D& collider) {
    collider.registered_ = true;
    collider.slot_ = colliders_.size();
    colliders_.push_back(&collider);
    collider.attach();
}

void PhysicsWorld::removeCollider(Collider2D& collider) {
    collider.detach();
    Collider2D* last = colliders_.back();
    colliders_[collider.slot_] = last;
    last->slot_ = collider.slot_;
    colliders_.pop_back();
    collider.registered_ = false;
}

void PhysicsWorld::addJoint(WheelJoint2D& joint) {
    joint.registered_ = true;
    joints_.push_back(&joint);
    joint.tryCreate();
}

void PhysicsWorld::removeJoint(WheelJoint2D& joint) {
    joint.destroyJoint();
    std::erase(joints_, &joint);
    joint.registered_ = false;
}

void PhysicsWorld::releaseJointsOf(const Rigidbody2D& body) {
    for (WheelJoint2D* j : joints_)
        if (j->uses(body)) j->destroyJoint();
}

void PhysicsWorld::refreshJointsOf(const Rigidbody2D& body) {
    for (WheelJoint2D* j : joints_)
        if (j->uses(body)) j->applySpring();
}

// ---- the step ---------------------------------------------------------------------------------

void PhysicsWorld::onFixedStep(float dt) {
    if (!std::isfinite(dt) || dt <= 0)
        return log::error("PhysicsWorld: refused a step of " + std::to_string(dt) + " s");
    ++steps_;
    pushTransforms();
    wakeStretches();
    holdFrozenAxes();
    const auto before = std::chrono::steady_clock::now();
    world_->Step(dt, def_.velocityIterations, def_.positionIterations);
    nativeStepSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    restoreFrozenAxes();
    writeBack();
    contacts_->dispatch(steps_);
}

void PhysicsWorld::pushTransforms() {
    for (Rigidbody2D* rb : bodies_) {
        const Transform& t = rb->transform();
        std::uint64_t stamp = chainStamp(t);
        if (stamp == rb->stamp_) continue;  // nothing on its chain changed since we looked
        rb->stamp_ = stamp;
        if (depthOf(t) != rb->depth_) bodiesUnsorted_ = true;
        Vec2 position = t.position().xy();
        float rotation = t.rotation();
        if (samePosition(position, rb->writtenPosition_) &&
            sameRotation(rotation, rb->writtenRotation_))
            continue;
        rb->body_->SetTransform(toB2(position), rotation * kDegToRad);
        if (rb->body_->GetType() != b2_staticBody) rb->body_->SetAwake(true);
        stretchesMoved_ = true;
        rb->writtenPosition_ = position;
        rb->writtenRotation_ = normalizeDegrees(rotation);
    }
    // Colliders on a body are looked at only when something under that body changed;
    // colliders with a static body of their own have no body to ask, so always.
    for (Rigidbody2D* rb : bodies_) {
        Transform& bodyTransform = rb->transform();
        if (!bodyTransform.subtreeChanged(Transform::Watcher::Physics)) continue;
        for (Collider2D* c : rb->colliders_) {
            checkCollider(*c);
            for (Transform* t = &c->transform(); t && t != &bodyTransform; t = t->parent())
                t->clearSubtreeChanged(Transform::Watcher::Physics);
        }
        bodyTransform.clearSubtreeChanged(Transform::Watcher::Physics);
    }
    for (Collider2D* c : looseColliders_) checkCollider(*c);
}

// A collider's layer and placement: refilter, move its own body, or rebuild its shape.
void PhysicsWorld::checkCollider(Collider2D& collider) {
    Collider2D* c = &collider;
    int layer = c->gameObject().layer();
    if (layer != c->layer_) {
        c->layer_ = layer;
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    const Transform& t = c->transform();
    std::uint64_t stamp = c->placementStamp();
    if (stamp == c->stamp_) return;
    c->stamp_ = stamp;
    if (c->ownBody_) {
        Vec2 position = t.position().xy();
        float rotation = t.rotation();
        if (!samePosition(position, c->ownPosition_) || !sameRotation(rotation, c->ownRotation_)) {
            c->ownBody_->SetTransform(toB2(position), rotation * kDegToRad);
            stretchesMoved_ = true;
            c->ownPosition_ = position;
            c->ownRotation_ = normalizeDegrees(rotation);
        }
    }
    if (c->nativeBody() && c->geometryChanged()) c->rebuild();
}

// ---- long lines, a stretch at a time ---------------------------------------------------------

namespace {
// A waiting stretch is built once it comes within this many metres of anything that moves.
constexpr float kWakeMargin = 6;
// Box2D moves nothing further than this in one step (b2_maxTranslation).
constexpr float kStepTravel = 2;

// A body's bounds from the geometry of its shapes (a body switched off has no broad-phase
// entries to ask).
Box boundsOf(const b2Body& body) {
    Box box;
    box.add(fromB2(body.GetPosition()));
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB piece;
            f->GetShape()->ComputeAABB(&piece, body.GetTransform(), i);
            box.add(fromB2(piece.lowerBound));
            box.add(fromB2(piece.upperBound));
        }
    return box;
}

// How far a body's shapes reach from its origin, however it turns.
float reachOf(const b2Body& body) {
    float reach = 0;
    auto point = [&reach](b2Vec2 p, float radius) { reach = std::max(reach, p.Length() + radius); };
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape* shape = f->GetShape();
        switch (shape->GetType()) {
            case b2Shape::e_circle:
                point(static_cast<const b2CircleShape*>(shape)->m_p, shape->m_radius);
                break;
            case b2Shape::e_polygon: {
                const auto* polygon = static_cast<const b2PolygonShape*>(shape);
                for (int i = 0; i < polygon->m_count; ++i)
                    point(polygon->m_vertices[i], shape->m_radius);
                break;
            }
            case b2Shape::e_edge: {
                const auto* edge = static_cast<const b2EdgeShape*>(shape);
                point(edge->m_vertex1, shape->m_radius);
                point(edge->m_vertex2, shape->m_radius);
                break;
            }
            case b2Shape::e_chain: {
                const auto* chain = static_cast<const b2ChainShape*>(shape);
                for (int i = 0; i < chain->m_count; ++i)
                    point(chain->m_vertices[i], shape->m_radius);
                break;
            }
            default:
                return INFINITY;
        }
    }
    return reach;
}

// The body's bounds grown by a step's travel lie inside `region`. Asked of every moving body
// at every step: a box about the body's origin as wide as its shapes `reach` holds them
// however the body turned, so when that box fits the exact bounds are not needed.
bool staysInside(const b2Body& body, float reach, const Box& region) {
    const Vec2 p = fromB2(body.GetPosition());
    // Room for the rounding of the shapes' world points, far out on the course too.
    const float slack = 0.01f + 1e-5f * (std::fabs(p.x) + std::fabs(p.y)) + 1e-3f * reach;
    Box around;
    around.add(p);
    if (region.contains(around.grown(reach + slack + kStepTravel))) return true;
    return region.contains(boundsOf(body).grown(kStepTravel));
}
}  // namespace

void PhysicsWorld::streamStretches(Collider2D& collider) {
    if (std::find(streaming_.begin(), streaming_.end(), &collider) == streaming_.end())
        streaming_.push_back(&collider);
    stretchesMoved_ = true;
}

void PhysicsWorld::stopStreaming(Collider2D& collider) {
    std::erase(streaming_, &collider);
}

// Every moving body carries the region its waiting stretches were last looked at for; once
// what it could reach in the coming step leaves that region, they are looked at again, so a
// stretch is always built before anything can touch it.
void PhysicsWorld::wakeStretches() {
    if (streaming_.empty()) return;
    bool look = stretchesMoved_;
    for (Rigidbody2D* rb : bodies_) {
        if (look) break;
        if (rb->body_->GetType() == b2_staticBody) continue;
        if (rb->reach_ < 0) rb->reach_ = reachOf(*rb->body_);
        look = !rb->wakeRegion_ || !staysInside(*rb->body_, rb->reach_, *rb->wakeRegion_);
    }
    if (!look) return;
    stretchesMoved_ = false;
    std::vector<Box> regions;
    for (Rigidbody2D* rb : bodies_) {
        if (rb->body_->GetType() == b2_staticBody) continue;
        rb->wakeRegion_ = boundsOf(*rb->body_).grown(kWakeMargin);
        regions.push_back(*rb->wakeRegion_);
    }
    std::vector<Collider2D*> streaming;
    streaming.swap(streaming_);
    for (Collider2D* c : streaming) {
        c->buildStretchesNear(regions);
        if (!c->stretches_.empty()) streaming_.push_back(c);
    }
}

// Box2D has no per-axis freeze: the frozen coordinate is held through the step and the
// velocity along it kept at zero.
void PhysicsWorld::holdFrozenAxes() {
    for (Rigidbody2D* rb : bodies_) {
        bool fx = hasFlag(rb->constraints_, RigidbodyConstraints::FreezePositionX);
        bool fy = hasFlag(rb->constraints_, RigidbodyConstraints::FreezePositionY);
        if ((!fx && !fy) || rb->body_->GetType() == b2_staticBody) continue;
        rb->held_ = fromB2(rb->body_->GetPosition());
        b2Vec2 v = rb->body_->GetLinearVelocity();
        if (fx) v.x = 0;
        if (fy) v.y = 0;
        rb->body_->SetLinearVelocity(v);
    }
}

void PhysicsWorld::restoreFrozenAxes() {
    for (Rigidbody2D* rb : bodies_) {
        bool fx = hasFlag(rb->constraints_, RigidbodyConstraints::FreezePositionX);
        bool fy = hasFlag(rb->constraints_, RigidbodyConstraints::FreezePositionY);
        if ((!fx && !fy) || rb->body_->GetType() == b2_staticBody) continue;
        b2Vec2 p = rb->body_->GetPosition();
        b2Vec2 held = p;
        if (fx) held.x = rb->held_.x;
        if (fy) held.y = rb->held_.y;
        if (held.x != p.x || held.y != p.y) rb->body_->SetTransform(held, rb->body_->GetAngle());
        b2Vec2 v = rb->body_->GetLinearVelocity();
        if (fx) v.x = 0;
        if (fy) v.y = 0;
        rb->body_->SetLinearVelocity(v);
    }
}

void PhysicsWorld::sortBodies() {
    for (Rigidbody2D* rb : bodies_) rb->depth_ = depthOf(rb->transform());
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](const Rigidbody2D* a, const Rigidbody2D* b) {
                         if (a->depth_ != b->depth_) return a->depth_ < b->depth_;
                         return a->serial_ < b->serial_;
                     });
    bodiesUnsorted_ = false;
}

void PhysicsWorld::writeBack() {
    // Parents first: writing a parent moves its children's world poses.
    if (bodiesUnsorted_) sortBodies();
    bool wrote = false;
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
        Vec2 position = fromB2(body->GetPosition());
        float rotation = normalizeDegrees(body->GetAngle() * kRadToDeg);
        Transform& t = rb->transform();
        if (position == rb->writtenPosition_ && rotation == rb->writtenRotation_ &&
            (!wrote || chainStamp(t) == rb->stamp_))
            continue;  // asleep, and no parent moved it
        // x and y from the body; z stays as it was in the parent's space.
        Vec3 local = {position.x, position.y, 0};
        if (Transform* parent = t.parent()) local = parent->inverseTransformPoint(local);
        t.setLocalPosition({local.x, local.y, t.localPosition().z});
        t.setRotation(rotation);
        rb->writtenPosition_ = position;
        rb->writtenRotation_ = rotation;
        wrote = true;
    }
    if (!wrote) return;
    // Our own writes are no change for the next step to push back.
    for (Rigidbody2D* rb : bodies_) {
        if (rb->body_->GetType() == b2_staticBody) continue;  // we never write those
        rb->stamp_ = chainStamp(rb->transform());
        for (Collider2D* c : rb->colliders_) c->stamp_ = c->placementStamp();
    }
}

}  // namespace rl
