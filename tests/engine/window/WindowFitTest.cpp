// The window's size on a display: the largest of the game's shape that fits.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace rl::test
