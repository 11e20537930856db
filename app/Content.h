#pragma once
// Where the app finds its content, and which files it starts from.
#include <string>
#include <string_view>

namespace rl::app {

// The scene at build index 0: the game.
inline constexpr const char* kGameScene = "game/game.scene.json";
// What --headless runs when no script is given: a few seconds of the demo scene, whatever
// kGameScene says.
inline constexpr const char* kDemoScene = "demo/demo.scene.json";
inline constexpr const char* kDemoScript = "demo/demo.script";
inline constexpr const char* kDefaultSettings = "settings.json";

// A path inside the content folder.
inline std::string contentPath(std::string_view relative) {
    return std::string(RL_CONTENT_DIR) + "/" + std::string(relative);
}

}  // namespace rl::app
