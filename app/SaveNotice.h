#pragma once
// The notice that tells the player progress cannot be saved, and why, while the saved data
// refuses every write (a read-only or immutable file, a full disk): a small strip at the
// top of the screen over every scene, gone again once a write goes through.
#include <string>

namespace rl {
class Engine;
class GameObject;
class Text;
}  // namespace rl

namespace rl::app {

class SaveNotice {
  public:
    static constexpr const char* kObjectName = "SavedDataNotice";

    explicit SaveNotice(Engine& engine) : engine_(engine) {}

    // Shows the notice for `problem` (the store's reason), or hides it when "".
    void update(const std::string& problem);

  private:
    Engine& engine_;
    GameObject* root_ = nullptr;  // made on the first problem; survives scene loads
    Text* label_ = nullptr;
    std::string shown_;
};

}  // namespace rl::app
