#pragma once
// The SQLite file behind PrefStore: one table of (key, kind, value) in WAL mode.
//
// Commits run on the caller's thread and, with synchronous=NORMAL, only append to the WAL
// (no fsync), so a commit is quick and survives the process being killed. The fsyncs happen
// in checkpoints, which a background thread runs on its own connection once the WAL has
// grown; that thread touches nothing but the database. (SQLite's own checkpoint-on-commit
// stalled one flush in a thousand by 8 to 45 ms on ext4.) The WAL is reused from its start
// once a checkpoint has caught up, which takes a pause in writing as long as one fsync.
// Where writing never pauses that long (a slow disk, a key written every millisecond),
// the log would grow without end; once it is a quarter past its size, the checkpointer
// takes the write lock between two writes and restarts it, and the next write waits for
// that one fsync (the writer waits for locks rather than fail).
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/prefs/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rl {

class PrefDatabase {
  public:
    enum class Status {
        Ok,       // open, checked and loaded
        Damaged,  // not a database, corrupt, or not ours: move it aside
        Failed,   // could not be opened at all (permissions, I/O): leave it alone
    };

    struct Opened {
        Status status = Status::Failed;
        std::unique_ptr<PrefDatabase> db;                       // set when Ok
        std::vector<std::pair<std::string, PrefValue>> values;  // the stored values, when Ok
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> blobs;  // and byte runs
        std::string detail;  // what went wrong otherwise
    };

    // Opens or creates `file`, checks it (quick_check) and reads every stored value.
    static Opened open(const std::filesystem::path& file);

    ~PrefDatabase();
    PrefDatabase(const PrefDatabase&) = delete;
    PrefDatabase& operator=(const PrefDatabase&) = delete;

    // Writes `rows` and `blobs` in one transaction. On failure nothing is written and
    // lastError() says why; a blob is replaced only when the whole transaction commits.
    bool save(std::span<const PrefRow> rows, std::span<const BlobRow> blobs = {});
    const std::string& lastError() const { return lastError_; }

  private:
    explicit PrefDatabase(sqlite3* conn);
    bool prepareStatements();
    void startCheckpointer(const std::filesystem::path& file);
    void requestCheckpoint(bool restart);
    void runCheckpointer();
    bool step(sqlite3_stmt* statement);
    static int onWalCommit(void* self, sqlite3* conn, const char* dbName, int walPages);

    sqlite3* conn_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* upsertBlob_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::string lastError_;

    // Checkpointer thread and its own connection.
    sqlite3* checkpointConn_ = nullptr;
    std::thread checkpointer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool checkpointWanted_ = false;
    bool restartWanted_ = false;  // the log has outgrown passive checkpoints
    bool stopping_ = false;
};

}  // namespace rl
