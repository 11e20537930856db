/*
 * Keeps collider settings and their Box2D fixtures in step. A collider hangs either on the nearest
 * Rigidbody2D at or above its object (body_) or on a static body of its own (ownBody_), and
 * nativeBody returns whichever is in use. Creating fixtures asks the subclass for its shapes
 * through describe and bakes them into that body's coordinates. Setters that alter geometry or the
 * trigger flag rebuild the fixtures, while density, friction and bounciness are changed in place.
 * Long lines on static bodies may wait as stretches, which are built when a region comes near
 * them.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Shapes.h"

namespace rl {

using namespace physics;

namespace {
// Falls back to the base name when the registry has no type for the object, so a message still
// names something.
std::string typeName(const Collider2D& c) {
    const TypeInfo* type = registry().typeOf(c);
    return type ? type->name : std::string("Collider2D");
}
std::string describeCollider(const Collider2D& c) {
    return typeName(c) + " on " + c.gameObject().path();
}
// True tells the setter to return and keep its old value. The type name is looked up only for a
// value that is not acceptable.
bool refused(const Collider2D& c, bool acceptable, std::string_view what) {
    return acceptable ? false : physics::refused(false, typeName(c), c.gameObject(), what);
}
}  // namespace

// ---- life in the world ---------------------------------------------------------------

void Collider2D::onActiveChanged(bool active) {
    if (active) {
        // Looked up on the first activation and kept through later ones, until detachFromWorld
        // clears it.
        if (!world_) world_ = engine().service<PhysicsWorld>();
        if (!world_) return log::error(describeCollider(*this) + ": no physics world");
        world_->addCollider(*this);
    } else if (world_ && registered_) {
        world_->removeCollider(*this);
    }
}

// A collider destroyed while still registered has to leave the world here; one that is not
// registered is left alone.
void Collider2D::onDestroy() {
    if (world_ && registered_) world_->removeCollider(*this);
}

// Drops every link without calling Box2D, whereas detach destroys the fixtures and the own body.
// The native objects must therefore be released elsewhere. With world_ null, the next activation
// looks the service up again.
void Collider2D::detachFromWorld() {
    world_ = nullptr;
    body_ = nullptr;
    ownBody_ = nullptr;
    fixtures_.clear();
    stretches_.clear();
    registered_ = false;
}

// Starts at the collider's own object, so the nearest body wins. A Rigidbody2D without a native
// body is passed over and the search goes on above it. Null makes attach create a static body.
Rigidbody2D* Collider2D::findBody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        auto* body = t->gameObject().getComponent<Rigidbody2D>();
        if (body && body->body_) return body;
    }
    return nullptr;
}

b2Body* Collider2D::nativeBody() const {
    return body_ ? body_->body_ : ownBody_;
}

// Waiting stretches count as presence even when no fixture has been built yet. An object or
// component marked for destruction is already out, although its fixtures may still exist.
bool Collider2D::inWorld() const {
    if (!world_ || (fixtures_.empty() && stretches_.empty()) || destroyRequested() ||
        gameObject().destroyRequested())
        return false;
    b2Body* body = nativeBody();
    return body && body->IsEnabled();
}

void Collider2D::attach() {
    body_ = findBody();
    if (!body_) {
        b2BodyDef def;
        def.type = b2_staticBody;
        ownPosition_ = transform().position().xy();
        // Kept in degrees, while Box2D takes radians: 90 becomes about 1.5708 in def.angle.
        ownRotation_ = normalizeDegrees(transform().rotation());
        def.position = toB2(ownPosition_);
        def.angle = ownRotation_ * kDegToRad;
        ownBody_ = world_->world_->CreateBody(&def);
        world_->looseColliders_.push_back(this);
    }
    // Needs the body chosen above, because createFixtures returns at once when nativeBody is null.
    createFixtures();
    stamp_ = placementStamp();
    if (body_) {
        body_->colliders_.push_back(this);
        // Comes last, when the fixtures exist and this collider is on the body's list.
        body_->applyMass();
    }
}

// The fixtures go first, while nativeBody still finds their body. DestroyBody frees a body's
// fixtures itself, so the other order would leave fixtures_ holding dangling pointers.
void Collider2D::detach() {
    destroyFixtures();
    if (ownBody_) {
        world_->world_->DestroyBody(ownBody_);
        ownBody_ = nullptr;
        std::erase(world_->looseColliders_, this);
    }
    // The local keeps the body reachable after body_ is cleared. The mass is applied only once
    // this collider is off the list and its fixtures are gone, so they no longer weigh in.
    if (Rigidbody2D* body = body_) {
        body_ = nullptr;
        std::erase(body->colliders_, this);
        body->applyMass();
    }
}

b2FixtureDef Collider2D::fixtureBase() const {
    b2FixtureDef base;
    base.density = density_;
    base.friction = friction_;
    base.restitution = bounciness_;
    base.isSensor = trigger_;
    // Carries the collider's address in the fixture, which lets code that holds only a fixture get
    // back to its collider.
    base.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    return base;
}

void Collider2D::createFixtures() {
    b2Body* body = nativeBody();
    if (!body) return;
    serial_ = world_->nextSerial();
    shapesChanged();
    layer_ = gameObject().layer();
    // The map from the collider to its body is kept because geometryChanged compares against it
    // later. Without a rigidbody both arguments are the same transform.
    baked_ = relativeMap(transform(), body_ ? body_->transform() : transform());
    std::vector<ColliderShape> parts;
    describe(parts);
    // Long lines on a static body wait, a stretch at a time, for something to come near.
    bool stretch = body->GetType() == b2_staticBody;
    // What can be built now goes into fixtures_. Only a static body passes stretches_, so on any
    // other type nothing is left waiting. The description is a lambda, so its text is put together
    // only if it is called for.
    physics::createFixtures(
        *body, parts, baked_, fixtureBase(), fixtures_, [this] { return describeCollider(*this); },
        stretch ? &stretches_ : nullptr);
    if (!stretches_.empty()) world_->streamStretches(*this);
}

void Collider2D::destroyFixtures() {
    // Newest first: Box2D keeps a body's fixtures newest first and looks each one up from
    // there, so this order finds every fixture at once.
    b2Body* body = nativeBody();
    for (auto f = fixtures_.rbegin(); f != fixtures_.rend(); ++f) body->DestroyFixture(*f);
    forgetFixtures();
}

// Resets the rigidbody's reach_ whenever fixtures are made or dropped, so that a value from the
// old shapes is not kept. New code that changes the set of fixtures has to call this too.
void Collider2D::shapesChanged() {
    if (body_) body_->reach_ = -1;
}

// Clears the records only; destroyFixtures destroys the fixtures themselves before calling it.
void Collider2D::forgetFixtures() {
    shapesChanged();
    fixtures_.clear();
    if (!stretches_.empty()) {
        stretches_.clear();
        world_->stopStreaming(*this);
    }
}

// Builds the waiting stretches whose bounds overlap one of the regions, which come in world
// coordinates; the rest keep waiting in their order. If the body is not static, all of them are
// built, since waiting is meant for static bodies only.
void Collider2D::buildStretchesNear(const std::vector<Box>& regions) {
    b2Body* body = nativeBody();
    if (!body) return;
    const bool all = body->GetType() != b2_staticBody;
    // The regions in body coordinates.
    const b2Transform& xf = body->GetTransform();
    std::vector<Box> local(regions.size());
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const Box& r = regions[i];
        // All four corners are needed because the body may be turned. With the body at 45 degrees,
        // a 2 by 2 region becomes a box about 2.83 wide, so a stretch may be built slightly early
        // but is not missed.
        for (Vec2 corner : {r.lo, Vec2{r.hi.x, r.lo.y}, r.hi, Vec2{r.lo.x, r.hi.y}})
            local[i].add(fromB2(b2MulT(xf, toB2(corner))));
    }
    auto near = [&](const LineStretch& s) {
        return std::any_of(local.begin(), local.end(),
                           [&](const Box& r) { return r.overlaps(s.bounds); });
    };
    const b2FixtureDef base = fixtureBase();
    shapesChanged();
    std::vector<LineStretch> waiting;
    for (LineStretch& s : stretches_) {
        if (all || near(s))
            physics::buildStretch(*body, s, base, fixtures_);
        else
            waiting.push_back(std::move(s));
    }
    stretches_ = std::move(waiting);
}

// Does nothing while the collider is unregistered or has no body: a setter then just stores its
// value, and the next creation of fixtures uses it. The body itself is kept, only its fixtures are
// replaced.
void Collider2D::rebuild() {
    if (!registered_ || !nativeBody()) return;
    destroyFixtures();
    createFixtures();
    if (body_) body_->applyMass();
}

// Compares the collider's placement relative to its body, not in the world. Moving the rigidbody
// carries the collider along and changes nothing here, while moving a child collider under it
// does.
bool Collider2D::geometryChanged() const {
    const Transform& bodyTransform = body_ ? body_->transform() : transform();
    return !sameMap(baked_, relativeMap(transform(), bodyTransform));
}

// ---- settings -----------------------------------------------------------------------------

void Collider2D::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    // Made anew rather than flipped in place, so pairs already touching end now and begin
    // again with their new kind (a solid touch never turns into a trigger stay).
    rebuild();
}

void Collider2D::setDensity(float density) {
    // This test has to stop NaN, because the next one lets it through: NaN < 0 is false. Zero
    // passes both.
    if (refused(*this, isFinite(density), "a non-finite density")) return;
    if (refused(*this, !(density < 0), "a negative density")) return;
    density_ = density;
    for (b2Fixture* f : fixtures_) f->SetDensity(density);
    // Box2D does not update a body's mass when a fixture's density changes, so it has to be
    // applied separately.
    if (body_) body_->applyMass();
}

void Collider2D::setFriction(float friction) {
    if (refused(*this, isFinite(friction), "a non-finite friction")) return;
    if (refused(*this, !(friction < 0), "a negative friction")) return;
    friction_ = friction;
    // Stretches still waiting need no update: fixtureBase reads friction_ when they are built. The
    // same holds for density and bounciness.
    for (b2Fixture* f : fixtures_) f->SetFriction(friction);
    // Contacts keep the friction they were made with unless told.
    if (b2Body* body = nativeBody())
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
            if (std::count(fixtures_.begin(), fixtures_.end(), e->contact->GetFixtureA()) ||
                std::count(fixtures_.begin(), fixtures_.end(), e->contact->GetFixtureB()))
                e->contact->ResetFriction();
}

void Collider2D::setBounciness(float bounciness) {
    if (refused(*this, isFinite(bounciness), "a non-finite bounciness")) return;
    if (refused(*this, !(bounciness < 0), "a negative bounciness")) return;
    bounciness_ = bounciness;
    for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness);
    // A contact stores the restitution mixed from its two fixtures, so pairs already touching need
    // a reset as well. The list holds every contact of the body, hence the search for this
    // collider's own fixtures.
    if (b2Body* body = nativeBody())
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
            if (std::count(fixtures_.begin(), fixtures_.end(), e->contact->GetFixtureA()) ||
                std::count(fixtures_.begin(), fixtures_.end(), e->contact->GetFixtureB()))
                e->contact->ResetRestitution();
}

void Collider2D::setOffset(Vec2 offset) {
    if (refused(*this, isFinite(offset), "a non-finite offset")) return;
    offset_ = offset;
    // The offset is baked into the fixture shapes, so it cannot be patched in place like friction.
    rebuild();
}

// ---- the shapes -------------------------------------------------------------------------------

void BoxCollider2D::setSize(Vec2 size) {
    // Negative sizes are accepted, because describe uses their absolute values.
    if (refused(*this, isFinite(size), "a non-finite size")) return;
    size_ = size;
    rebuild();
}

void BoxCollider2D::describe(std::vector<ColliderShape>& parts) const {
    // A size of (2, -1) gives half extents (1, 0.5). Dropping the sign keeps the corners below
    // counter-clockwise whatever the size.
    Vec2 h{std::fabs(size_.x) / 2, std::fabs(size_.y) / 2};
    Vec2 o = offset();
    parts.push_back({ColliderShape::Kind::Polygon,
                     {{o.x - h.x, o.y - h.y},
                      {o.x + h.x, o.y - h.y},
                      {o.x + h.x, o.y + h.y},
                      {o.x - h.x, o.y + h.y}}});
}

void CircleCollider2D::setRadius(float radius) {
    if (refused(*this, isFinite(radius), "a non-finite radius")) return;
    if (refused(*this, !(radius < 0), "a negative radius")) return;
    radius_ = radius;
    rebuild();
}

void CircleCollider2D::describe(std::vector<ColliderShape>& parts) const {
    // A circle has no points; the offset serves as its centre.
    parts.push_back({ColliderShape::Kind::Circle, {}, offset(), radius_});
}

namespace {
bool allFinite(const std::vector<Vec2>& points) {
    return std::all_of(points.begin(), points.end(), [](Vec2 p) { return isFinite(p); });
}
// Works on a copy, so the stored points stay as set and repeated offset changes do not add up.
std::vector<Vec2> shifted(const std::vector<Vec2>& points, Vec2 offset) {
    std::vector<Vec2> result;
    result.reserve(points.size());
    for (const Vec2& p : points) result.push_back(p + offset);
    return result;
}
}  // namespace

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    // Every point is tested before any is stored, so a single bad one leaves the old outline
    // whole.
    if (refused(*this, allFinite(points), "a non-finite point")) return;
    points_ = std::move(points);
    rebuild();
}

void PolygonCollider2D::describe(std::vector<ColliderShape>& parts) const {
    parts.push_back({ColliderShape::Kind::Polygon, shifted(points_, offset())});
}

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
    if (refused(*this, allFinite(points), "a non-finite point")) return;
    points_ = std::move(points);
    rebuild();
}

void EdgeCollider2D::setOneSided(bool oneSided) {
    // Skips a rebuild that would destroy and remake the fixtures, ending current touches, for no
    // change.
    if (oneSided == oneSided_) return;
    oneSided_ = oneSided;
    rebuild();
}

// The line is handed over as a Path, the kind that carries the oneSided flag here.
void EdgeCollider2D::describe(std::vector<ColliderShape>& parts) const {
    ColliderShape line{ColliderShape::Kind::Path, shifted(points_, offset())};
    line.oneSided = oneSided_;
    parts.push_back(std::move(line));
}

// attach stores this in stamp_, as a record of the placement its fixtures were made for. Without a
// rigidbody there is no transform to stop at, so null is passed.
std::uint64_t Collider2D::placementStamp() const {
    // The body's own transform counts (its scale shapes the collider), its parents do not.
    return physics::chainStampBelow(transform(), body_ ? body_->transform().parent() : nullptr);
}

// ---- registration ---------------------------------------------------------------------------

void Collider2D::bind(TypeRegistry& r) {
    using C = Collider2D;
    // Shared by two property names, isTrigger and trigger, which therefore read and write the same
    // setting.
    auto trigger = [](C& c) { return c.isTrigger(); };
    auto setTrigger = [](C& c, const bool& v) { c.setTrigger(v); };
    // Writes by name go through the public setters, so they get the same refusals, rebuilds and
    // mass updates as calls from code.
    r.add<C, Component>("Collider2D")
        .property<bool>("isTrigger", trigger, setTrigger)
        .property<bool>("trigger", trigger, setTrigger)
        .property<float>(
            "density", [](C& c) { return c.density(); },
            [](C& c, const float& v) { c.setDensity(v); })
        .property<float>(
            "friction", [](C& c) { return c.friction(); },
            [](C& c, const float& v) { c.setFriction(v); })
        .property<float>(
            "bounciness", [](C& c) { return c.bounciness(); },
            [](C& c, const float& v) { c.setBounciness(v); })
        .property<Vec2>(
            "offset", [](C& c) { return c.offset(); }, [](C& c, const Vec2& v) { c.setOffset(v); });
}

void BoxCollider2D::bind(TypeRegistry& r) {
    r.add<BoxCollider2D, Collider2D>("BoxCollider2D")
        .property<Vec2>(
            "size", [](BoxCollider2D& c) { return c.size(); },
            [](BoxCollider2D& c, const Vec2& v) { c.setSize(v); });
}

void CircleCollider2D::bind(TypeRegistry& r) {
    r.add<CircleCollider2D, Collider2D>("CircleCollider2D")
        .property<float>(
            "radius", [](CircleCollider2D& c) { return c.radius(); },
            [](CircleCollider2D& c, const float& v) { c.setRadius(v); });
}

void PolygonCollider2D::bind(TypeRegistry& r) {
    r.add<PolygonCollider2D, Collider2D>("PolygonCollider2D")
        .property<std::vector<Vec2>>(
            "points", [](PolygonCollider2D& c) { return c.points(); },
            [](PolygonCollider2D& c, const std::vector<Vec2>& v) { c.setPoints(v); });
}

void EdgeCollider2D::bind(TypeRegistry& r) {
    // Each property applies itself at once: on a registered collider, writing points and then a
    // changed oneSided builds the fixtures twice.
    r.add<EdgeCollider2D, Collider2D>("EdgeCollider2D")
        .property<std::vector<Vec2>>(
            "points", [](EdgeCollider2D& c) { return c.points(); },
            [](EdgeCollider2D& c, const std::vector<Vec2>& v) { c.setPoints(v); })
        .property<bool>(
            "oneSided", [](EdgeCollider2D& c) { return c.oneSided(); },
            [](EdgeCollider2D& c, const bool& v) { c.setOneSided(v); });
}

}  // namespace rl
