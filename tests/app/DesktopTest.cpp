// What the app knows of the desktop: where its content lies beside the binary, the
// player's folders, and its icon.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/AppIcon.h"
#include "app/Content.h"
#include "app/Folders.h"

namespace rl::app {
namespace {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, removed afterwards.
class TempTree {
  public:
    // The process id keeps test programs running side by side apart, and a leftover folder of the
    // same name is cleared first. Two trees alive at once in one process would share the folder.
    TempTree() : root_(fs::temp_directory_path() / ("rl-app-test-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~TempTree() { fs::remove_all(root_); }
    const fs::path& root() const { return root_; }
    void addScene(const fs::path& contentDir) const {
        // The folders come first because an ofstream does not create them. The stream is a
        // temporary, so the file is closed by the end of its statement.
        fs::create_directories(root_ / contentDir / "game");
        std::ofstream(root_ / contentDir / kGameScene) << "{}";
    }

  private:
    fs::path root_;
};

// Each row puts a scene only in the places it flags, then offers the same three candidates in the
// same order. The row with all three flags set shows that order decides, not the number of
// matches.
TEST(ContentDir, TheInstalledContentFirstThenTheSourceTree) {
    struct Row {
        const char* name;
        bool installed, sourceTree, elsewhere;
        const char* found;  // relative to the tree's root
    };
    const Row rows[] = {
        {"installed", true, false, false, "prefix/share/ridgeline"},
        {"build folder", false, true, false, "src/content"},
        {"both", true, true, true, "prefix/share/ridgeline"},
        {"a program built elsewhere: the absolute path", false, false, true, "abs/content"},
        {"none: the first place looked at", false, false, false, "prefix/share/ridgeline"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made anew for each row and removed at the end of the pass, so the scenes of one row
        // cannot satisfy the next.
        TempTree tree;
        fs::create_directories(tree.root() / "prefix/bin");
        if (row.installed) tree.addScene("prefix/share/ridgeline");
        if (row.sourceTree) tree.addScene("src/content");
        if (row.elsewhere) tree.addScene("abs/content");
        const std::string absolute = (tree.root() / "abs/content").string();
        // The relative candidates count from the binary's folder: prefix/bin/../share/ridgeline
        // comes to prefix/share/ridgeline, and prefix/bin/../../src/content to src/content.
        const fs::path found = findContentDir(
            tree.root() / "prefix/bin", {"../share/ridgeline", "../../src/content", absolute});
        // Paths compare by their text, so a result that still held ".." would fail even if it led
        // to the right folder.
        EXPECT_EQ(found, (tree.root() / row.found).lexically_normal());
    }
}

// Sets or clears an environment variable for one scope.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string, since the pointer from getenv may not survive the setenv below.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that was set but empty comes back empty, not unset: the optional tells the two
    // apart.
    ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Folders, FollowTheXdgVariablesElseTheHomeFolder) {
    struct Row {
        const char* data;
        const char* state;
        const char* home;
        const char* wantedData;
        const char* wantedState;
    };
    // In order: both variables set; both unset; both set but empty, which counts as unset; and no
    // home folder either, which leaves a folder relative to the current one.
    const Row rows[] = {
        {"/x/data", "/x/state", "/home/p", "/x/data/ridgeline", "/x/state/ridgeline"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/ridgeline",
         "/home/p/.local/state/ridgeline"},
        {"", "", "/home/p", "/home/p/.local/share/ridgeline", "/home/p/.local/state/ridgeline"},
        {nullptr, nullptr, nullptr, ".ridgeline", ".ridgeline"},
    };
    for (const Row& row : rows) {
        EnvVar data("XDG_DATA_HOME", row.data), state("XDG_STATE_HOME", row.state),
            home("HOME", row.home);
        EXPECT_EQ(defaultDataDir(), fs::path(row.wantedData));
        EXPECT_EQ(defaultStateDir(), fs::path(row.wantedState));
    }
}

// The top byte of a pixel is its alpha, with red below it and blue lowest: 0xFF203040 gives 255.
std::uint32_t alpha(std::uint32_t pixel) {
    return pixel >> 24;
}

TEST(AppIcon, ARoundedSquareWithTheCarAndTheEggAtEverySize) {
    for (int size : {48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const SpriteRaster icon = drawAppIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        ASSERT_EQ(icon.pixels.size(), static_cast<std::size_t>(size) * size);
        // Scaling by size - 1 makes 1.0 land on the last pixel instead of one past it. At size 48,
        // 0.5 gives 23.5, cut to 23, so the middle is index 23 * 48 + 23 = 1127.
        auto at = [&](float x, float y) {  // fractions of the side, from the top-left
            return icon.pixels[static_cast<std::size_t>(y * static_cast<float>(size - 1)) * size +
                               static_cast<std::size_t>(x * static_cast<float>(size - 1))];
        };
        // The corners are cut round; inside, every pixel is opaque.
        for (auto [x, y] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}})
            EXPECT_EQ(alpha(at(x, y)), 0u) << x << "," << y;
        for (auto [x, y] : {std::pair{0.5f, 0.5f}, {0.1f, 0.5f}, {0.5f, 0.9f}, {0.9f, 0.2f}})
            EXPECT_EQ(alpha(at(x, y)), 255u) << x << "," << y;
        // The sky is blue, the car body red, the egg on top pale.
        const std::uint32_t sky = at(0.15f, 0.15f), body = at(0.2f, 0.52f), egg = at(0.5f, 0.23f);
        // Sky and body are judged by which of blue and red is stronger, so their exact shades may
        // change without breaking the test.
        EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF);
        EXPECT_GT((body >> 16) & 0xFF, body & 0xFF);
        EXPECT_GT(egg & 0xFF, 0xC0u);
        EXPECT_GT((egg >> 16) & 0xFF, 0xC0u);
    }
}

}  // namespace
}  // namespace rl::app
