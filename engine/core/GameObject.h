#pragma once
// A named object of the scene: tag, physics layer, active flag, a transform in the
// hierarchy, and its components in the order they were added.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace rl {

class Engine;

class GameObject final : public Object {
  public:
    static void bind(TypeRegistry& r);  // its fields by name

    // Objects are made by Engine::createObject.
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }
    GameObject* parentObject() const;
    // Slash path from the root ("Canvas/HomePanel/Play").
    std::string path() const;

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_base_of_v<Behaviour, T>)
            attach(std::move(component), Behaviour::passesSkippedBy<T>());
        else
            attach(std::move(component));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (T* typed = as<T>(c.get())) return typed;
        return nullptr;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = true) const {
        if (auto* found = getComponent<T>()) return found;
        for (Transform* child : transform_.children()) {
            GameObject& object = child->gameObject();
            if (!includeInactive && !object.activeInHierarchy()) continue;
            if (auto* found = object.getComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> result;
        for (auto& c : components_)
            if (T* typed = as<T>(c.get())) result.push_back(typed);
        return result;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool survivesLoad() const { return survivesLoad_; }

  private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    // A final class has no subclasses, so comparing the exact type is enough, and much
    // cheaper than a dynamic_cast on the frame path.
    template <class T>
    static T* as(Component* c) {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    // skippedPasses: for a behaviour, the frame passes its class leaves out.
    void attach(std::unique_ptr<Component> component, std::uint8_t skippedPasses = 0);
    void refreshActiveInHierarchy();

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool survivesLoad_ = false;
    bool built_ = false;        // its BuildScope has closed; components may come to life
    std::uint64_t serial_ = 0;  // its place in the engine's list: objects are listed as made
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace rl
