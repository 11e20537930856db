#pragma once
// The player's folders for the game, as the desktop's base-directory conventions place them.
#include <filesystem>

namespace rl::app {

// The saved data: $XDG_DATA_HOME/ridgeline, by default ~/.local/share/ridgeline.
std::filesystem::path defaultDataDir();
// The logs: $XDG_STATE_HOME/ridgeline, by default ~/.local/state/ridgeline.
std::filesystem::path defaultStateDir();

}  // namespace rl::app
