#pragma once
// A component lives on one game object. Engine components (transforms, bodies,
// colliders, renderers) and the game's behaviours derive from it.
#include "engine/core/Object.h"

namespace rl {

class Behaviour;
class GameObject;
class Transform;
class Engine;
class TypeRegistry;

class Component : public Object {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

  protected:
    Component() = default;
    // Called whenever isActiveAndEnabled() changes, including when the component is
    // first attached to an active object (true) and just before it is destroyed (false).
    virtual void onActiveChanged(bool /*active*/) {}
    // Called once, just before the component is deleted.
    virtual void onDestroy() {}

  private:
    friend class GameObject;
    friend class Engine;
    // The engine tells behaviours from engine components on every build and destroy;
    // a virtual call is much cheaper than dynamic_cast.
    virtual Behaviour* asBehaviour() { return nullptr; }
    void refreshActive();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool lastActive_ = false;
};

}  // namespace rl
