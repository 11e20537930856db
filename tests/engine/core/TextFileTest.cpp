// Input files are read whole however their size falls against the read's steps, and one
// over its cap, or that is no regular file, is refused with why.
#include "engine/core/TextFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace rl {
namespace {

namespace fs = std::filesystem;

TEST(TextFile, AFileIsReadWholeAndOneOverTheCapOrNotAFileIsRefused) {
    // The process id keeps test runs at the same time from writing over each other's input.
    const fs::path dir =
        fs::temp_directory_path() / ("ridgeline_text_file_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "input.txt";
    struct Case {
        std::size_t size;
        std::size_t cap;
        bool read;
    };
    const Case cases[] = {
        {0, 100, true},          {1, 100, true},
        {100, 100, true},        {101, 100, false},
        {65535, 1 << 20, true},  {65536, 1 << 20, true},
        {65537, 1 << 20, true},  {300000, 1 << 20, true},
        {300000, 299999, false}, {kMaxInputFileBytes / 64, kMaxInputFileBytes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, cap " + std::to_string(c.cap));
        std::string text(c.size, '\0');
        // 65536 is not a multiple of 26, so a block of that size lost, repeated or swapped would
        // shift the letters and show up in the comparison.
        for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before it is read; opening it also drops the previous case's content.
        std::ofstream(file, std::ios::binary) << text;
        // Starting with old text proves that the empty file and the refusals both clear the
        // output.
        std::string out = "left over", error;
        EXPECT_EQ(readInputFile(file.string(), out, error, c.cap), c.read);
        if (c.read) {
            EXPECT_TRUE(out == text) << out.size() << " bytes read";
        } else {
            EXPECT_TRUE(out.empty());
            EXPECT_EQ(error, "it is larger than " + std::to_string(c.cap) + " bytes");
        }
    }
    std::string out, error;
    EXPECT_FALSE(readInputFile(dir.string(), out, error));
    EXPECT_EQ(error, "it is a directory");
    // This device never ends, so it has to be refused for its kind and not after reading up to the
    // cap.
    EXPECT_FALSE(readInputFile("/dev/zero", out, error));
    EXPECT_EQ(error, "it is not a regular file");
    EXPECT_FALSE(readInputFile((dir / "missing").string(), out, error));
    EXPECT_EQ(error, std::strerror(ENOENT));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rl
