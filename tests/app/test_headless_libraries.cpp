// A headless run plays the game scene without loading the window's libraries (SDL2 with
// SDL2_ttf, and OpenAL): they open by their first use, and loading them with the libraries
// they bring along would cost more than the rest of a headless start.
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>
#include <string>

#include "app/Types.h"
#include "engine/core/Log.h"
#include "tests/app/GameSceneRun.h"

namespace rl::app {
namespace {

// Whether a library whose file name holds `part` is loaded in this process.
bool loaded(const char* part) {
    struct Search {
        const char* part;
        bool found;
    } search{part, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, s->part)) s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

constexpr const char* kLibraries[] = {"libSDL2-2.0.so", "libSDL2_ttf-2.0.so", "libopenal.so"};

// Whether any was loaded as the program started (linked, not opened by its use): looked
// at before main, since other tests of this program may open them.
const bool kLoadedAtStart = [] {
    bool any = false;
    for (const char* library : kLibraries) any = any || loaded(library);
    return any;
}();

TEST(HeadlessRun, PlaysTheGameSceneWithoutLoadingTheWindowsLibraries) {
    EXPECT_FALSE(kLoadedAtStart) << "the window's libraries are linked, not opened by their use";
    for (const char* library : kLibraries)
        if (loaded(library)) GTEST_SKIP() << library << " was opened by an earlier test";
    log::setEcho(false);
    registerAllTypes();
    EXPECT_EQ(playGameScene("start\nframes 60\ncall FollowCamera.PlayGame\nframes 60\n",
                            "libraries test"),
              0);
    for (const char* library : kLibraries) EXPECT_FALSE(loaded(library)) << library;
}

}  // namespace
}  // namespace rl::app
