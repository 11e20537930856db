// The four operations of the store, on a memory store and on a file that is reopened the way
// a restart of the game reopens it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace rl {
namespace {

enum class Backing { Memory, File };

// Every TEST_P here runs once per Backing, so the memory store and the file store are held to the
// same results. SetUp creates store_ and restart may replace it, so a test reaches the store
// through store_ after a restart and no longer uses handles taken before it.
class PrefStoreBehaviour : public ::testing::TestWithParam<Backing> {
  protected:
    // The log is reset before the store opens, so the exact error counts in the tests cover this
    // test alone.
    void SetUp() override {
        log::setEcho(false);
        log::reset();
        store_ = make();
        ASSERT_NE(store_, nullptr);
    }

    // EXPECT is used because gtest's ASSERT macros need a function returning void. After a failed
    // open the message is recorded here and the callers stop the test on a null store. The
    // explicit move is needed since a member of a local is not moved out by itself and a
    // unique_ptr cannot be copied.
    std::unique_ptr<PrefStore> make() {
        if (GetParam() == Backing::Memory) return PrefStore::inMemory();
        PrefStore::OpenResult opened = PrefStore::open(dir_.path());
        EXPECT_TRUE(opened.ok()) << opened.message;
        return std::move(opened.store);
    }

    // Closes the file and opens it again, as the next start of the game does. A memory
    // store has no file and stays as it is.
    void restart() {
        if (GetParam() == Backing::Memory) return;
        // The old store must be gone before make runs: a plain assignment would evaluate make
        // first, and opening a directory whose store is still open reports InUse.
        store_.reset();
        store_ = make();
        ASSERT_NE(store_, nullptr);
    }

    // Declared before store_ and so destroyed after it: the store closes its file while the
    // directory object still exists.
    test::TempDir dir_;
    std::unique_ptr<PrefStore> store_;
};

TEST_P(PrefStoreBehaviour, KeysNeverWrittenReadZero) {
    EXPECT_EQ(store_->getInt("coin"), 0);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store_->getFloat("vol")), 0u);  // +0.0, not -0.0
    restart();
    EXPECT_EQ(store_->getInt("best"), 0);
    EXPECT_EQ(store_->getFloat("Vibrate"), 0.0f);
}

TEST_P(PrefStoreBehaviour, IntsReadBackExactlyNowAndAfterRestart) {
    // Both ends of the int range are included, so a value that is narrowed or loses its sign on
    // the way to the file shows up.
    const int values[] = {0,
                          1,
                          -1,
                          20,
                          1068,
                          -5000,
                          std::numeric_limits<int>::max(),
                          std::numeric_limits<int>::min()};
    for (int value : values) {
        SCOPED_TRACE(value);
        // The key is built from the value, as in "int-5000", so each value has a key of its own
        // and the loop after the restart can find it again without a list.
        const std::string key = indexedKey("int", value);
        store_->setInt(key, value);
        EXPECT_EQ(store_->getInt(key), value);
    }
    restart();
    for (int value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(store_->getInt(indexedKey("int", value)), value);
    }
}

TEST_P(PrefStoreBehaviour, FloatsReadBackBitForBitNowAndAfterRestart) {
    using limits = std::numeric_limits<float>;
    // These are the values that a detour through text or a rounding step would damage: a negative
    // zero, the smallest denormal, both extremes. The last literal, 2^24 + 1, has no float of its
    // own and is already 16777216 in the array, which is what must come back.
    const float values[] = {1.0f,
                            0.5f,
                            -1.5f,
                            0.1f,
                            -0.0f,
                            limits::max(),
                            -limits::max(),
                            limits::min(),
                            limits::denorm_min(),
                            limits::epsilon(),
                            16777217.0f};
    // Keys go by position, float0 to float10, since indexedKey takes an int and could not tell 0.5
    // from 0.1.
    auto keyOf = [](int i) { return indexedKey("float", i); };
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
        SCOPED_TRACE(values[i]);
        store_->setFloat(keyOf(i), values[i]);
        // The bits are compared because == treats -0.0 and +0.0 as equal and would miss a lost
        // sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store_->getFloat(keyOf(i))),
                  std::bit_cast<std::uint32_t>(values[i]));
    }
    restart();
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
        SCOPED_TRACE(values[i]);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store_->getFloat(keyOf(i))),
                  std::bit_cast<std::uint32_t>(values[i]));
    }
}

// Reading a key as the other kind gives zero and never a conversion: 2.5 does not read as the int
// 2. The restart shows that the kind is saved along with the value.
TEST_P(PrefStoreBehaviour, AKeyHoldsTheKindOfItsLastWriteAndReadsZeroAsTheOther) {
    store_->setInt("SoundPref", 1);
    EXPECT_EQ(store_->getFloat("SoundPref"), 0.0f);
    store_->setFloat("vol", 1.0f);
    EXPECT_EQ(store_->getInt("vol"), 0);

    store_->setFloat("SoundPref", 2.5f);  // the float replaces the int
    EXPECT_EQ(store_->getInt("SoundPref"), 0);
    EXPECT_EQ(store_->getFloat("SoundPref"), 2.5f);
    restart();
    EXPECT_EQ(store_->getInt("SoundPref"), 0);
    EXPECT_EQ(store_->getFloat("SoundPref"), 2.5f);
    EXPECT_EQ(store_->getInt("vol"), 0);
    EXPECT_EQ(store_->getFloat("vol"), 1.0f);
}

TEST_P(PrefStoreBehaviour, LaterWritesReplaceEarlierOnesAcrossFlushes) {
    store_->setInt("coin", 100);
    store_->flush();
    store_->setInt("coin", 80);
    EXPECT_EQ(store_->getInt("coin"), 80);
    store_->setInt("coin", 100);  // back to the flushed value within one frame
    store_->flush();
    // Zero is also what a missing key reads, so this write must still replace the flushed 100 and
    // not be dropped as a default. A stale 100 would appear after the restart.
    store_->setInt("coin", 0);
    store_->flush();
    restart();
    EXPECT_EQ(store_->getInt("coin"), 0);
}

TEST_P(PrefStoreBehaviour, NonFiniteFloatsAreRefusedLoggedOncePerKeyAndChangeNothing) {
    using limits = std::numeric_limits<float>;
    store_->setFloat("vol", 1.0f);
    store_->flush();
    // "vol" has a stored value to keep and "Vibrate" has none, so both kinds of key are covered.
    // NaN comes first and takes the one message each key gets: six refusals leave two messages,
    // and the count for inf stays 0.
    for (float bad : {limits::quiet_NaN(), limits::infinity(), -limits::infinity()}) {
        store_->setFloat("vol", bad);
        store_->setFloat("Vibrate", bad);
        EXPECT_EQ(store_->getFloat("vol"), 1.0f);
        EXPECT_EQ(store_->getFloat("Vibrate"), 0.0f);
    }
    EXPECT_EQ(
        log::errorCount("saved data: refused nan for the float key \"vol\"; it keeps its value"),
        1u);
    EXPECT_EQ(log::errorCount(
                  "saved data: refused nan for the float key \"Vibrate\"; it keeps its value"),
              1u);
    EXPECT_EQ(
        log::errorCount("saved data: refused inf for the float key \"vol\"; it keeps its value"),
        0u);
    restart();
    EXPECT_EQ(store_->getFloat("vol"), 1.0f);
    EXPECT_EQ(store_->getFloat("Vibrate"), 0.0f);
    EXPECT_EQ(store_->getInt("Vibrate"), 0);
}

// A watched key reads what the store reads, through every later write of either kind, and
// watching a key writes nothing of its own.
TEST_P(PrefStoreBehaviour, AWatchedKeyReadsEveryLaterWrite) {
    store_->setInt("coin", 7);
    PrefStore::Watched coin = store_->watch("coin");
    // Watching comes before any write to this key, so the handle has to read zero as either kind
    // until one arrives.
    PrefStore::Watched theme = store_->watch("LiveBack");
    EXPECT_EQ(coin.getInt(), 7);
    EXPECT_EQ(theme.getInt(), 0);
    EXPECT_EQ(theme.getFloat(), 0.0f);
    store_->setInt("coin", 9);
    store_->setInt("LiveBack", 0);
    store_->setFloat("vol", 0.5f);
    PrefStore::Watched vol = store_->watch("vol");
    EXPECT_EQ(coin.getInt(), 9);
    EXPECT_EQ(vol.getFloat(), 0.5f);
    EXPECT_EQ(vol.getInt(), 0);
    store_->setFloat("coin", 2.5f);  // the kind of the last write
    EXPECT_EQ(coin.getInt(), 0);
    EXPECT_EQ(coin.getFloat(), 2.5f);
    // The handle is dropped at once; the key must still read zero after the flush and restart.
    store_->watch("never");
    store_->flush();
    // On a file this destroys the store that coin, theme and vol came from, so the checks below
    // ask the new store instead.
    restart();
    EXPECT_EQ(store_->getFloat("coin"), 2.5f);
    EXPECT_EQ(store_->getInt("LiveBack"), 0);
    EXPECT_EQ(store_->watch("never").getInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backings, PrefStoreBehaviour,
                         ::testing::Values(Backing::Memory, Backing::File), [](const auto& param) {
                             // The returned word ends each test's name, and gtest accepts only
                             // letters, digits and underscores there.
                             return param.param == Backing::Memory ? "Memory" : "File";
                         });

struct KeyCase {
    const char* prefix;
    int index;
    const char* key;
};

class IndexedKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(IndexedKeys, PrefixFollowedByPlainDecimalIndex) {
    EXPECT_EQ(indexedKey(GetParam().prefix, GetParam().index), GetParam().key);
}

// The index is neither padded nor separated from the prefix, an empty prefix leaves the bare
// number, and a negative index keeps its sign. The smallest int is listed because its magnitude
// does not fit an int, so a conversion that negates first would fail on it.
INSTANTIATE_TEST_SUITE_P(
    Families, IndexedKeys,
    ::testing::Values(
        KeyCase{"CAR", 3, "CAR3"}, KeyCase{"CAR", 0, "CAR0"},
        KeyCase{"BG_SELECTED", 10, "BG_SELECTED10"}, KeyCase{"CAR_SELECTED", 11, "CAR_SELECTED11"},
        KeyCase{"Car_", 100, "Car_100"}, KeyCase{"BG", 1000000, "BG1000000"}, KeyCase{"", 7, "7"},
        KeyCase{"X", std::numeric_limits<int>::max(), "X2147483647"}, KeyCase{"X", -1, "X-1"},
        KeyCase{"X", std::numeric_limits<int>::min(), "X-2147483648"}));

}  // namespace
}  // namespace rl
