// Saved data written or changed by something else: a table that lost its key, rows of the
// wrong type, writes refused for the whole session, and checkpoints racing the writer.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "PrefFileFixture.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace rl {
namespace {
namespace fs = std::filesystem;

// Runs SQL on the store's file through a connection of its own, as another tool would.
void exec(const fs::path& file, const std::string& sql) {
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &conn), SQLITE_OK);
    sqlite3_busy_timeout(conn, 2000);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(conn);
}

class SavedData : public test::PrefFile {
  protected:
    bool movedAside() const {
        return !filesStartingWith(std::string(PrefStore::kFileName) + ".corrupt-").empty();
    }
};

TEST_F(SavedData, ATableThatLostItsKeyIsRepairedKeepingTheLastValues) {
    // Without the key every write added a row and the first one was read back: every
    // write of the session was lost without a word.
    exec(file(),
         "CREATE TABLE prefs (key TEXT NOT NULL, kind TEXT NOT NULL, value NOT NULL);"
         "INSERT INTO prefs VALUES ('coin', 'int', 5), ('vol', 'float', 1.0),"
         " ('coin', 'int', 9);");
    {
        std::unique_ptr<PrefStore> store = open();
        EXPECT_EQ(store->getInt("coin"), 9);
        EXPECT_EQ(store->getFloat("vol"), 1.0f);
        store->setInt("coin", 10);
        store->setInt("best", 40);
    }
    EXPECT_FALSE(movedAside());
    EXPECT_NE(log::lastError().find("had lost its key"), std::string::npos) << log::lastError();
    std::unique_ptr<PrefStore> again = open();
    EXPECT_EQ(again->getInt("coin"), 10);
    EXPECT_EQ(again->getInt("best"), 40);
}

TEST_F(SavedData, ATableThatIsNotOursIsMovedAside) {
    exec(file(),
         "CREATE TABLE prefs (name TEXT, score INTEGER); INSERT INTO prefs VALUES ('a', 1);");
    std::unique_ptr<PrefStore> store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(movedAside());
    store->setInt("coin", 3);
    store.reset();
    EXPECT_EQ(open()->getInt("coin"), 3);
}

TEST_F(SavedData, RowsOfTheWrongTypeAreRefusedByName) {
    exec(file(),
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)"
         " WITHOUT ROWID;"
         "INSERT INTO prefs VALUES ('coin', 'int', 'five'), ('vol', 'float', x'00'),"
         " ('best', 'int', 1099511627776), ('LiveBack', 'text', 3), ('LivePlayer', 'int', 2);");
    std::unique_ptr<PrefStore> store = open();
    EXPECT_EQ(store->getInt("LivePlayer"), 2);
    const std::pair<const char*, const char*> refused[] = {
        {"coin", "an int holding a text"},
        {"vol", "a float holding bytes"},
        {"best", "an int of 1099511627776, beyond 32 bits"},
        {"LiveBack", "of the unknown kind 'text'"},
    };
    for (auto [key, why] : refused) {
        EXPECT_EQ(store->getInt(key), 0);
        EXPECT_EQ(log::errorCount(std::string("saved data: refused the stored value of \"") + key +
                                  "\" (" + why + "); it reads 0 until written again"),
                  1u)
            << key;
    }
}

TEST_F(SavedData, RefusedWritesAreToldAndTriedAgainWithABackOff) {
    open();  // creates the file
    exec(file(),
         "CREATE TRIGGER refuse BEFORE INSERT ON prefs"
         " BEGIN SELECT RAISE(FAIL, 'writes are refused'); END;");
    std::unique_ptr<PrefStore> store = open();
    store->setInt("coin", 1);
    store->flush();
    EXPECT_EQ(store->saveProblem(), "writes are refused");
    EXPECT_EQ(store->getInt("coin"), 1);  // the game plays on with it

    // After the first failure one flush is skipped, after the second two, then four...
    exec(file(), "DROP TRIGGER refuse;");
    store->flush();  // skipped
    EXPECT_EQ(store->saveProblem(), "writes are refused");
    store->flush();  // tried: it works again
    EXPECT_EQ(store->saveProblem(), "");
    PrefStore::OpenResult second = PrefStore::open(dir_.path());
    EXPECT_EQ(second.status, PrefStore::OpenStatus::InUse);
    store.reset();
    EXPECT_EQ(open()->getInt("coin"), 1);
}

TEST_F(SavedData, TheBackOffGrowsToItsCapAndTheLastWriteIsTriedAnyway) {
    open();
    exec(file(),
         "CREATE TRIGGER refuse BEFORE INSERT ON prefs"
         " BEGIN SELECT RAISE(FAIL, 'writes are refused'); END;");
    std::unique_ptr<PrefStore> store = open();
    store->setInt("coin", 1);
    // Tries at flushes 1, 3, 6, 11, 20, 37, 70, then every 65th: 135, 200, ...
    for (int flush = 1; flush <= 140; ++flush) store->flush();
    EXPECT_EQ(log::errorCount("saved data: cannot write " + file().string() +
                              " (writes are refused); progress is kept in memory and the write "
                              "tried again, less often the longer it fails"),
              1u);
    exec(file(), "DROP TRIGGER refuse;");
    int flush = 140;
    while (!store->saveProblem().empty() && flush < 1000) {
        store->flush();
        ++flush;
    }
    EXPECT_EQ(flush, 200);

    store->setInt("coin", 2);
    exec(file(),
         "CREATE TRIGGER refuse BEFORE INSERT ON prefs"
         " BEGIN SELECT RAISE(FAIL, 'writes are refused'); END;");
    store->flush();
    EXPECT_EQ(store->saveProblem(), "writes are refused");
    exec(file(), "DROP TRIGGER refuse;");
    store.reset();  // the last flush ignores the back-off
    EXPECT_EQ(open()->getInt("coin"), 2);
}

TEST_F(SavedData, AFramesWriteIsNeverDeferredByACheckpoint) {
    // Checkpoints forced from another connection as fast as they go, the way the
    // background checkpointer runs against the writer: a write that met one failed with
    // "database is locked" and slipped to a later frame, which a kill could lose.
    std::unique_ptr<PrefStore> store = open();
    std::atomic<bool> stop{false};
    std::atomic<int> checkpoints{0};
    std::thread checkpointer([&] {
        sqlite3* conn = nullptr;
        sqlite3_open(file().c_str(), &conn);
        // A connection takes part in the log from its first read on.
        sqlite3_exec(conn, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr);
        while (!stop) {
            for (int mode : {SQLITE_CHECKPOINT_PASSIVE, SQLITE_CHECKPOINT_RESTART})
                if (sqlite3_wal_checkpoint_v2(conn, nullptr, mode, nullptr, nullptr) == SQLITE_OK)
                    ++checkpoints;
        }
        sqlite3_close(conn);
    });
    int deferred = 0;
    for (int frame = 0; frame < 3000 && deferred == 0; ++frame) {
        store->setInt("coin", frame);
        store->flush();
        if (!store->saveProblem().empty()) ++deferred;
    }
    stop = true;
    checkpointer.join();
    EXPECT_GT(checkpoints.load(), 0);
    EXPECT_EQ(deferred, 0) << store->saveProblem();
}

}  // namespace
}  // namespace rl
