// The store's file: where it lives, what survives a crash, damaged files and a second game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "PrefFileFixture.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace rl {
namespace {
namespace fs = std::filesystem;
using test::PrefFile;

TEST_F(PrefFile, CreatesAMissingDataDirectory) {
    const fs::path nested = dir_.path() / "xdg" / "ridgeline";
    PrefStore::OpenResult opened = PrefStore::open(nested);
    ASSERT_TRUE(opened.ok()) << opened.message;
    opened.store->setInt("coin", 5);
    opened.store->flush();
    EXPECT_TRUE(fs::is_regular_file(nested / PrefStore::kFileName));
}

TEST_F(PrefFile, ADirectoryThatCannotBeCreatedIsAFailureResult) {
    test::writeBytes(dir_.path() / "taken", "a file, not a directory");
    PrefStore::OpenResult opened = PrefStore::open(dir_.path() / "taken");
    EXPECT_EQ(opened.status, PrefStore::OpenStatus::DirectoryUnusable);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_NE(opened.message.find((dir_.path() / "taken").string()), std::string::npos)
        << opened.message;
}

TEST_F(PrefFile, ClosingTheStoreSavesWritesThatWereNeverFlushed) {
    open()->setInt("best", 130);
    EXPECT_EQ(open()->getInt("best"), 130);
}

TEST_F(PrefFile, FlushedWritesSurviveTheProcessBeingKilled) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No test macros here: this process dies without returning to the test runner.
        PrefStore::OpenResult opened = PrefStore::open(dir_.path());
        if (!opened.ok()) _exit(3);
        opened.store->setInt("coin", 250);
        opened.store->setFloat("vol", 1.0f);
        opened.store->flush();
        opened.store->setInt("best", 80);
        opened.store->flush();
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    std::unique_ptr<PrefStore> store = open();
    ASSERT_NE(store, nullptr);  // the dead process's lock went with it
    EXPECT_EQ(store->getInt("coin"), 250);
    EXPECT_EQ(store->getFloat("vol"), 1.0f);
    EXPECT_EQ(store->getInt("best"), 80);
}

TEST_F(PrefFile, ASecondGameOnTheSameDirectoryIsRefusedAndTouchesNothing) {
    std::unique_ptr<PrefStore> first = open();
    first->setInt("coin", 42);
    first->flush();
    const std::string before = test::readBytes(file());

    PrefStore::OpenResult second = PrefStore::open(dir_.path());
    EXPECT_EQ(second.status, PrefStore::OpenStatus::InUse);
    EXPECT_EQ(second.store, nullptr);
    EXPECT_EQ(second.message, "the saved data in " + dir_.path().string() +
                                  " is in use by another running Ridgeline");
    EXPECT_EQ(test::readBytes(file()), before);
    EXPECT_TRUE(filesStartingWith(std::string(PrefStore::kFileName) + ".corrupt-").empty());

    first->setInt("coin", 43);  // the first game carries on
    first.reset();
    EXPECT_EQ(open()->getInt("coin"), 43);
}

TEST_F(PrefFile, TheWriteAheadLogIsCheckpointedWhileTheGameRuns) {
    std::unique_ptr<PrefStore> store = open();
    constexpr int kFrames = 800;
    for (int frame = 0; frame < kFrames; ++frame) {
        store->setInt("coin", frame);
        store->flush();
        // A frame that changes a key every millisecond, faster than the game ever writes.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Each flush appends at least one 4 KiB page; without checkpoints the log would hold
    // them all, with them it is reused from its start every 1 MiB or so. The checkpointer
    // is a thread of its own and falls behind on a busy machine, so the bound leaves it
    // room: it only has to tell "checkpointed" from "never checkpointed".
    const auto walBytes = fs::file_size(fs::path(file().string() + "-wal"));
    EXPECT_LT(walBytes, kFrames * 3 / 4 * 4096u);
    EXPECT_EQ(store->getInt("coin"), kFrames - 1);
}

// How a damaged file is made from a directory's fresh store file.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path& dir, const fs::path& file)> make;
};

void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedFile : public PrefFile, public ::testing::WithParamInterface<DamageCase> {};

std::vector<std::string> errorLines(const fs::path& logFile) {
    std::vector<std::string> lines;
    std::ifstream in(logFile);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("ERROR: ")) lines.push_back(line);
    }
    return lines;
}

TEST_P(DamagedFile, IsMovedAsideWithOneErrorLineAndAFreshStoreStarts) {
    GetParam().make(dir_.path(), file());
    const std::string damaged = test::readBytes(file());
    ASSERT_FALSE(damaged.empty());

    const fs::path logFile = dir_.path() / "log.txt";
    log::setFile(logFile.string());
    std::unique_ptr<PrefStore> store = open();
    log::setFile("");
    ASSERT_NE(store, nullptr);

    const auto moved = filesStartingWith(std::string(PrefStore::kFileName) + ".corrupt-");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(test::readBytes(moved[0]), damaged);
    const auto lines = errorLines(logFile);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(moved[0].string()), std::string::npos) << lines[0];

    EXPECT_EQ(store->getInt("coin"), 0);  // fresh
    store->setInt("coin", 7);
    store.reset();
    EXPECT_EQ(open()->getInt("coin"), 7);
    EXPECT_EQ(filesStartingWith(std::string(PrefStore::kFileName) + ".corrupt-").size(), 1u);
}

void writeGarbage(const fs::path&, const fs::path& file) {
    std::string bytes;
    for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) % 251));
    test::writeBytes(file, bytes);
}

// A real store with enough keys to span many pages.
void writeLargeStore(const fs::path& dir, const fs::path& file) {
    {
        PrefStore::OpenResult opened = PrefStore::open(dir);
        ASSERT_TRUE(opened.ok()) << opened.message;
        for (int i = 0; i < 2000; ++i) opened.store->setInt(indexedKey("CAR_SELECTED", i), i);
    }
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));  // closing folds the log into the file
}

// Cut short the way a failing disk or an interrupted copy leaves it.
void writeTruncatedStore(const fs::path& dir, const fs::path& file) {
    writeLargeStore(dir, file);
    fs::resize_file(file, fs::file_size(file) / 2);
}

// The same store with one page in the middle overwritten, the file keeping its size.
void writeScribbledStore(const fs::path& dir, const fs::path& file) {
    writeLargeStore(dir, file);
    std::string bytes = test::readBytes(file);
    ASSERT_GT(bytes.size(), 4 * 4096u);
    for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    test::writeBytes(file, bytes);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile,
                         ::testing::Values(DamageCase{"Garbage", writeGarbage},
                                           DamageCase{"Text",
                                                      [](const fs::path&, const fs::path& file) {
                                                          test::writeBytes(file,
                                                                           "coin=250\nbest=80\n");
                                                      }},
                                           DamageCase{"Truncated", writeTruncatedStore},
                                           DamageCase{"Scribbled", writeScribbledStore}),
                         [](const auto& param) { return std::string(param.param.name); });

std::string timestampIn(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

TEST_F(PrefFile, AFileMovedAsideEarlierIsNeverOverwritten) {
    // Earlier moved-aside files under every name the next few seconds could produce.
    std::vector<fs::path> earlier;
    const std::time_t now = std::time(nullptr);
    for (int second = 0; second < 10; ++second) {
        earlier.push_back(file().string() + ".corrupt-" + timestampIn(now + second));
        test::writeBytes(earlier.back(), "earlier " + std::to_string(second));
    }
    writeGarbage(dir_.path(), file());
    const std::string damaged = test::readBytes(file());

    ASSERT_NE(open(), nullptr);
    for (int second = 0; second < 10; ++second) {
        EXPECT_EQ(test::readBytes(earlier[second]), "earlier " + std::to_string(second));
    }
    const auto moved = filesStartingWith(std::string(PrefStore::kFileName) + ".corrupt-");
    ASSERT_EQ(moved.size(), earlier.size() + 1);
    int holdingDamaged = 0;
    for (const fs::path& path : moved) holdingDamaged += test::readBytes(path) == damaged;
    EXPECT_EQ(holdingDamaged, 1);
}

}  // namespace
}  // namespace rl
