#pragma once
// Where the app finds its content, and which files it starts from.
#include <filesystem>
#include <initializer_list>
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

// The content folder, found from where the running binary lies, so the game runs from any
// install prefix and from its build folder alike: first the installed share/ridgeline
// beside the binary's bin/, then the source tree's content/ that the build folder was made
// from. Worked out once.
const std::filesystem::path& contentDir();

// The first of `candidates` (folders relative to `binaryDir`, or absolute) that holds the
// game scene; the first one when none does, so a broken install reports where its content
// should be.
std::filesystem::path findContentDir(const std::filesystem::path& binaryDir,
                                     std::initializer_list<std::string_view> candidates);

// A path inside the content folder.
inline std::string contentPath(std::string_view relative) {
    return (contentDir() / relative).string();
}

}  // namespace rl::app
