#include "app/Content.h"

namespace rl::app {

namespace {

// The folder of the running binary; the working directory when the system cannot say.
std::filesystem::path binaryDir() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) return std::filesystem::current_path(error);
    return self.parent_path();
}

}  // namespace

std::filesystem::path findContentDir(const std::filesystem::path& binaryDir,
                                     std::initializer_list<std::string_view> candidates) {
    std::filesystem::path first;
    for (std::string_view relative : candidates) {
        const std::filesystem::path dir = (binaryDir / relative).lexically_normal();
        if (first.empty()) first = dir;
        std::error_code ignored;
        if (std::filesystem::is_regular_file(dir / kGameScene, ignored)) return dir;
    }
    return first;
}

const std::filesystem::path& contentDir() {
    // RL_INSTALLED_CONTENT and RL_BUILD_CONTENT are relative to the game binary's folder;
    // the tests and tools of the build, built elsewhere, find the source tree's content by
    // its own path.
    static const std::filesystem::path dir =
        findContentDir(binaryDir(), {RL_INSTALLED_CONTENT, RL_BUILD_CONTENT, RL_CONTENT_DIR});
    return dir;
}

}  // namespace rl::app
