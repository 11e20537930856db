#pragma once
// A scene built by code rather than read from a file: tests and tools that make their
// objects directly hand one of these to Engine::addScene.
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Engine.h"

namespace rl {

class CodeScene final : public SceneBlueprint {
  public:
    explicit CodeScene(std::function<void(Engine&)> build, std::string name = "code")
        : build_(std::move(build)), name_(std::move(name)) {}
    std::string name() const override { return name_; }
    void instantiate(Engine& engine) const override { build_(engine); }

  private:
    std::function<void(Engine&)> build_;
    std::string name_;
};

}  // namespace rl
