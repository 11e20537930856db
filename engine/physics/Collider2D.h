#pragma once
// Colliders give an object a shape in the physics world. A collider hangs on the
// Rigidbody2D of its own object or of the nearest ancestor; its position, rotation and
// scale relative to that body are baked into the shape. A collider with no body above
// it gets a static body of its own that follows its transform.
// Every setter acts at once: switching a collider off takes its shape out of the world,
// changing its shape, offset or trigger flag rebuilds it (its contacts end and begin anew).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Box.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace rl {

class Behaviour;
class GameObject;
class PhysicsWorld;
class Rigidbody2D;

namespace physics {
// The behaviours on one object, worked out again only when its components change.
struct ListenerCache {
    struct Seen {
        const Component* component;
        std::uint32_t slot, generation;  // the handle: a new component at an old address differs
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    const GameObject* object = nullptr;
    // The engine's structure version at the last look: while it stands, no component came
    // or went anywhere, and the list is not compared again.
    std::uint64_t structure = 0;
    std::vector<Seen> seen;
    std::vector<Behaviour*> behaviours;
    void refresh(const GameObject& object);
};

// A stretch of a long open line, in body coordinates. Long lines on a static body are built
// a stretch at a time, once something that moves comes near (PhysicsWorld::wakeStretches).
struct LineStretch {
    std::vector<Vec2> points;  // in the line's own order
    Vec2 before, after;        // the line's points either side, for smooth joints
    bool oneSided = false;     // solid on its left only, else both ways
    Box bounds;
};
}  // namespace physics

// One piece of a collider's outline, in the collider's own coordinates.
struct ColliderShape {
    enum class Kind { Circle, Polygon, Path } kind = Kind::Polygon;
    std::vector<Vec2> points;  // Polygon: one outline (any number of corners); Path: a line
    Vec2 center;               // Circle
    float radius = 0;          // Circle
    bool oneSided = false;     // Path: solid only on its left, looking from point to point
};

class Collider2D : public Component {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    float density() const { return density_; }  // kilograms per square metre
    void setDensity(float density);
    float friction() const { return friction_; }  // 0 = ice
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }  // 0 = no bounce, 1 = elastic
    void setBounciness(float bounciness);
    Vec2 offset() const { return offset_; }  // in the collider's own coordinates
    void setOffset(Vec2 offset);

    // The rigid body it hangs on, or nullptr when it has a static body of its own.
    Rigidbody2D* attachedRigidbody() const { return body_; }
    // Its shape is in the physics world now.
    bool inWorld() const;

  protected:
    Collider2D() = default;
    // The outline in the collider's own coordinates, offset included.
    virtual void describe(std::vector<ColliderShape>& parts) const = 0;
    // Shape fields changed: build the fixtures again.
    void rebuild();

  private:
    friend class ContactTracker;
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    void onActiveChanged(bool active) override;
    void onDestroy() override;
    void attach();  // onto the nearest body, or a static body of its own
    void detach();  // fixtures (and an own body) out of the world
    Rigidbody2D* findBody() const;
    b2Body* nativeBody() const;
    b2FixtureDef fixtureBase() const;
    void createFixtures();
    void destroyFixtures();
    void forgetFixtures();  // they go with their body, destroyed whole
    void shapesChanged();   // its body's shapes are not what they were
    // Builds the stretches of its long lines that overlap any of `regions` (world
    // coordinates), all of them once its body is no longer static.
    void buildStretchesNear(const std::vector<physics::Box>& regions);
    // Pose or scale relative to the body changed since the shape was baked.
    bool geometryChanged() const;
    void detachFromWorld();  // the world goes away first

    bool trigger_ = false;
    float density_ = 1;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    Vec2 offset_;

    PhysicsWorld* world_ = nullptr;
    // What places this collider: the chain up to its body, or to the root for an own body.
    std::uint64_t placementStamp() const;
    Rigidbody2D* body_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without a rigid body
    std::vector<b2Fixture*> fixtures_;
    std::vector<physics::LineStretch> stretches_;  // of long lines, not built yet
    std::uint64_t serial_ = 0;      // new for every set of fixtures; names contact pairs
    std::uint64_t stamp_ = 0;       // transform chain stamp at our last look
    int layer_ = 0;                 // the object's layer as the contact filter last saw it
    std::array<float, 6> baked_{};  // collider-to-body map the fixtures were built with
    physics::ListenerCache ownListeners_, bodyListeners_;  // for contact callbacks
    Vec2 ownPosition_;  // pose of the own body (when there is one)
    float ownRotation_ = 0;
    bool registered_ = false;
    std::size_t slot_ = 0;  // where it is in the world's list
};

class BoxCollider2D final : public Collider2D {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

  private:
    void describe(std::vector<ColliderShape>& parts) const override;
    Vec2 size_{1, 1};
};

class CircleCollider2D final : public Collider2D {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    float radius() const { return radius_; }
    void setRadius(float radius);

  private:
    void describe(std::vector<ColliderShape>& parts) const override;
    float radius_ = 0.5f;
};

// A filled polygon; concave outlines are cut into triangles.
class PolygonCollider2D final : public Collider2D {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);

  private:
    void describe(std::vector<ColliderShape>& parts) const override;
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// A line through its points, solid from both sides (a wall, a border), or one-sided: solid
// only on its left looking from point to point, so above a line drawn left to right. A
// ground surface needs no more, and costs the physics half as much.
class EdgeCollider2D final : public Collider2D {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    bool oneSided() const { return oneSided_; }
    void setOneSided(bool oneSided);

  private:
    void describe(std::vector<ColliderShape>& parts) const override;
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
    bool oneSided_ = false;
};

}  // namespace rl
