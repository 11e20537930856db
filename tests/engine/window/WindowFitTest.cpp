// The window's size on a display: the largest of the game's shape that fits; the window's
// start without a compose table.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/window/Window.h"

namespace rl::test {
namespace {

TEST(FitWindow, TheLargestPortraitSizeThatFits) {
    struct Row {
        WindowSize largest, available, wanted;
    };
    const Row rows[] = {
        {{540, 960}, {1920, 1080}, {540, 960}},  // room to spare: the largest
        {{540, 960}, {1366, 768}, {432, 768}},   // a laptop: as tall as the screen
        {{540, 960}, {1366, 700}, {387, 688}},   // less a panel and a title bar: 9:16 kept
        {{540, 960}, {400, 2000}, {396, 704}},   // narrow and tall: the width decides
        {{540, 960}, {5, 5}, {9, 16}},           // nothing fits: the smallest of the shape
        {{800, 600}, {1024, 500}, {664, 498}},   // another shape, 4:3
        {{101, 50}, {60, 60}, {101, 50}},        // no smaller shape to step down to
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.available.width) + "x" +
                     std::to_string(row.available.height));
        EXPECT_EQ(fitWindow(row.largest, row.available), row.wanted);
    }
}

// The compose table is left out only while the guard lives: the player's own setting, or its
// absence, is what anything started afterwards sees.
TEST(NoComposeTable, StandsInWhileItLivesAndPutsBackThePlayersSetting) {
    const char* kVariable = "XCOMPOSEFILE";
    for (const char* players : {static_cast<const char*>(nullptr), "/home/player/.XCompose"}) {
        SCOPED_TRACE(players ? players : "(unset)");
        if (players)
            ::setenv(kVariable, players, 1);
        else
            ::unsetenv(kVariable);
        {
            const NoComposeTable none;
            ASSERT_NE(std::getenv(kVariable), nullptr);
            EXPECT_STREQ(std::getenv(kVariable), "/dev/null");
        }
        if (players)
            EXPECT_STREQ(std::getenv(kVariable), players);
        else
            EXPECT_EQ(std::getenv(kVariable), nullptr);
    }
    ::unsetenv(kVariable);
}

}  // namespace
}  // namespace rl::test
