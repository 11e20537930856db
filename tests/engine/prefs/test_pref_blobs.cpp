// Named byte runs (a best run's recording) in the saved data: kept across restarts, replaced
// whole, and never left half-written by a kill.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "PrefFileFixture.h"

namespace rl::test {
namespace {

std::vector<std::uint8_t> filled(std::size_t size, std::uint8_t value) {
    return std::vector<std::uint8_t>(size, value);
}

TEST_F(PrefFile, BlobsAreKeptAcrossRestartsAndReplacedWhole) {
    {
        auto store = open();
        EXPECT_FALSE(store->hasBlob("bestRun"));
        EXPECT_TRUE(store->getBlob("bestRun").empty());
        store->setBlob("bestRun", filled(5000, 7));
        store->setInt("best", 12);
        store->flush();
    }
    {
        auto store = open();
        ASSERT_TRUE(store->hasBlob("bestRun"));
        auto bytes = store->getBlob("bestRun");
        EXPECT_EQ(bytes.size(), 5000u);
        EXPECT_EQ(bytes[4999], 7);
        EXPECT_EQ(store->getInt("best"), 12);
        store->setBlob("bestRun", filled(10, 9));  // a shorter one leaves nothing of the old
    }
    auto store = open();
    auto bytes = store->getBlob("bestRun");
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), filled(10, 9));
}

TEST_F(PrefFile, AnOversizedBlobIsRefusedAndTheStoredOneKept) {
    auto store = open();
    store->setBlob("bestRun", filled(3, 1));
    store->setBlob("bestRun", filled(PrefStore::kMaxBlobBytes + 1, 2));
    EXPECT_EQ(store->getBlob("bestRun").size(), 3u);
}

// A child rewrites a large blob as fast as it can, each one all of one byte value, and is
// killed at some moment of it: what is stored afterwards is always one whole blob.
TEST_F(PrefFile, AKillWhileABlobIsWrittenLeavesTheOldOrTheNewOneWhole) {
    constexpr std::size_t kSize = 1u << 20;
    for (int delayMs : {0, 3, 11, 29}) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PrefStore::OpenResult opened = PrefStore::open(dir_.path());
            if (!opened.ok()) _exit(3);
            for (unsigned n = 1;; ++n) {
                opened.store->setBlob("bestRun", filled(kSize, static_cast<std::uint8_t>(n)));
                opened.store->flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        auto store = open();
        ASSERT_NE(store, nullptr);
        auto bytes = store->getBlob("bestRun");
        if (bytes.empty()) continue;  // killed before the first write went through
        ASSERT_EQ(bytes.size(), kSize) << "after " << delayMs << " ms";
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), bytes[0]), static_cast<long>(kSize))
            << "after " << delayMs << " ms";
    }
}

}  // namespace
}  // namespace rl::test
