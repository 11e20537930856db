#pragma once
// Assets are the named, shared things a scene refers to: sprites, sounds, fonts and
// object templates. They outlive scene loads; the parsed scene owns them.
#include <string>

namespace rl {

class Engine;
class GameObject;
class Transform;

class Asset {
  public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    const std::string& name() const { return name_; }

  private:
    std::string name_;
};

// An object tree that can be copied into the scene. References inside a template
// point to the copy's own objects.
class Template : public Asset {
  public:
    using Asset::Asset;
    // Builds a copy under `parent` (or at the root) and awakens it; returns its root object.
    virtual GameObject* instantiate(Engine& engine, Transform* parent) const = 0;
};

}  // namespace rl
