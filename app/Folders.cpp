#include "app/Folders.h"

#include <cstdlib>

namespace rl::app {

namespace {

// $VARIABLE/ridgeline when set, else
// ~/`underHome`/ridgeline; with no home either, .ridgeline in the working directory.
std::filesystem::path xdgFolder(const char* variable, const char* underHome) {
    if (const char* xdg = std::getenv(variable); xdg && *xdg)
        return std::filesystem::path(xdg) / "ridgeline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / underHome / "ridgeline";
    return ".ridgeline";
}

}  // namespace

std::filesystem::path defaultDataDir() {
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path defaultStateDir() {
    return xdgFolder("XDG_STATE_HOME", ".local/state");
}

}  // namespace rl::app
