#include "engine/prefs/PrefDatabase.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"

namespace rl {
namespace {

// The WAL is checkpointed into the database once it holds this many pages (4 KiB each); a
// frame's flush appends one or two. Checkpointing much more often costs the writer more.
constexpr int kCheckpointPages = 256;
// A log this long has not been restarted by the passive checkpoints: restart it.
constexpr int kRestartPages = kCheckpointPages + kCheckpointPages / 4;

// How long a frame's write waits for the checkpointer (or any other connection) to let go
// of a lock, instead of failing with "database is locked" and slipping to a later frame,
// which a kill could then lose. A checkpoint holds its locks for one fsync at most.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind TEXT NOT NULL,"  // 'int' or 'float'
    "  value NOT NULL"
    ") WITHOUT ROWID;";

// Byte runs (a best run's recording) live in a table of their own, so the values' table
// keeps its shape.
constexpr const char* kCreateBlobTable =
    "CREATE TABLE IF NOT EXISTS blobs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  data BLOB NOT NULL"
    ") WITHOUT ROWID;";

// Codes that say the file itself is bad, as opposed to the file system refusing us.
bool isDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // our fixed statements fail only on a schema that is not ours
        case SQLITE_MISMATCH:
        case SQLITE_SCHEMA:
            return true;
        default:
            return false;
    }
}

PrefDatabase::Opened failure(int rc, sqlite3* conn) {
    PrefDatabase::Opened out;
    out.status = isDamage(rc) ? PrefDatabase::Status::Damaged : PrefDatabase::Status::Failed;
    out.detail = conn ? sqlite3_errmsg(conn) : sqlite3_errstr(rc);
    return out;
}

// The report of quick_check spans lines ("*** in database main ***", "Page 3: ..."); the log
// takes one line, and the first few findings are enough to tell what happened.
std::string oneLine(const std::string& report) {
    constexpr std::size_t kMaxLength = 200;
    std::string line;
    for (char c : report) {
        if (c == '\n') {
            line += "; ";
        } else {
            line += c;
        }
    }
    if (line.size() > kMaxLength) line = line.substr(0, kMaxLength) + "...";
    return line;
}

// Runs `sql` and returns the text of the first column of its first row ("" when none).
int queryText(sqlite3* conn, const char* sql, std::string& text) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(conn, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* column = sqlite3_column_text(statement, 0);
            text = column ? reinterpret_cast<const char*>(column) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            text.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

const char* typeName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "a text";
        case SQLITE_BLOB:
            return "bytes";
        default:
            return "null";
    }
}

// Reads one stored row. Rows written by something else (an unknown kind, a value of the
// wrong type or out of range) are refused, with a line on the error log that names the
// key: it reads 0 until the game writes it again.
bool readRow(sqlite3_stmt* statement, std::pair<std::string, PrefValue>& out) {
    const unsigned char* key = sqlite3_column_text(statement, 0);
    const unsigned char* kind = sqlite3_column_text(statement, 1);
    if (!key) {
        log::error("saved data: refused a stored row without a key");
        return false;
    }
    out.first.assign(reinterpret_cast<const char*>(key), sqlite3_column_bytes(statement, 0));
    std::string_view kindText(kind ? reinterpret_cast<const char*>(kind) : "");
    int type = sqlite3_column_type(statement, 2);
    auto refuse = [&](const std::string& why) {
        log::error("saved data: refused the stored value of \"" + out.first + "\" (" + why +
                   "); it reads 0 until written again");
        return false;
    };
    if (kindText == "int") {
        if (type != SQLITE_INTEGER) return refuse(std::string("an int holding ") + typeName(type));
        sqlite3_int64 value = sqlite3_column_int64(statement, 2);
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return refuse("an int of " + std::to_string(value) + ", beyond 32 bits");
        }
        out.second = static_cast<std::int32_t>(value);
        return true;
    }
    if (kindText == "float") {
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
            return refuse(std::string("a float holding ") + typeName(type));
        auto value = static_cast<float>(sqlite3_column_double(statement, 2));
        if (!std::isfinite(value)) return refuse("a float beyond the range of a float");
        out.second = value;
        return true;
    }
    return refuse("of the unknown kind '" + std::string(kindText) + "'");
}

// What the columns of the table say: ours, ours but without its key (written by another
// tool, or damaged), or not ours at all.
enum class TableShape { Ours, LostItsKey, NotOurs };

int tableShape(sqlite3* conn, TableShape& shape) {
    sqlite3_stmt* info = nullptr;
    int rc = sqlite3_prepare_v2(conn, "PRAGMA table_info(prefs)", -1, &info, nullptr);
    bool key = false, kind = false, value = false, keyIsThePrimaryKey = false, otherKeys = false;
    while (rc == SQLITE_OK && (rc = sqlite3_step(info)) == SQLITE_ROW) {
        const unsigned char* column = sqlite3_column_text(info, 1);
        std::string_view name(column ? reinterpret_cast<const char*>(column) : "");
        const bool primary = sqlite3_column_int(info, 5) != 0;
        if (name == "key") {
            key = true;
            keyIsThePrimaryKey = primary;
        } else {
            kind = kind || name == "kind";
            value = value || name == "value";
            otherKeys = otherKeys || primary;
        }
        rc = SQLITE_OK;
    }
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE) return rc;
    if (!key || !kind || !value)
        shape = TableShape::NotOurs;
    else if (!keyIsThePrimaryKey || otherKeys)
        shape = TableShape::LostItsKey;
    else
        shape = TableShape::Ours;
    return SQLITE_OK;
}

// Rebuilds the table with its key, keeping for each key the row written last.
int restoreTheKey(sqlite3* conn) {
    auto copy = [conn](const char* order) {
        std::string sql =
            "INSERT OR REPLACE INTO prefs_repaired (key, kind, value) SELECT key, kind, value "
            "FROM prefs WHERE key IS NOT NULL AND kind IS NOT NULL AND value IS NOT NULL";
        return sqlite3_exec(conn, (sql + order).c_str(), nullptr, nullptr, nullptr);
    };
    std::string create = kCreateTable;
    create.replace(create.find("IF NOT EXISTS prefs"), 19, "prefs_repaired");
    int rc = sqlite3_exec(conn, ("BEGIN IMMEDIATE;" + create).c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = copy(" ORDER BY rowid");        // the order of writing, where there is one
        if (rc != SQLITE_OK) rc = copy("");  // a table without rowids
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(conn, "DROP TABLE prefs; ALTER TABLE prefs_repaired RENAME TO prefs;",
                          nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(conn))
        sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// Reads every stored byte run; a row that holds something else is named and left out.
int readBlobs(sqlite3* conn, std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& out) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(conn, "SELECT key, data FROM blobs", -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const unsigned char* key = sqlite3_column_text(select, 0);
        if (!key) continue;
        std::string name(reinterpret_cast<const char*>(key), sqlite3_column_bytes(select, 0));
        if (sqlite3_column_type(select, 1) != SQLITE_BLOB) {
            log::error("saved data: refused the stored bytes of \"" + name + "\" (" +
                       typeName(sqlite3_column_type(select, 1)) + ")");
            continue;
        }
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(select, 1));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(select, 1));
        out.emplace_back(std::move(name), std::vector<std::uint8_t>(data, data + size));
    }
    sqlite3_finalize(select);
    return rc;
}

}  // namespace

PrefDatabase::PrefDatabase(sqlite3* conn) : conn_(conn) {}

PrefDatabase::~PrefDatabase() {
    if (checkpointer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        checkpointer_.join();
    }
    sqlite3_close(checkpointConn_);
    for (sqlite3_stmt* statement : {begin_, upsert_, upsertBlob_, commit_, rollback_}) {
        sqlite3_finalize(statement);
    }
    // The last connection to close checkpoints the WAL into the database and removes it.
    sqlite3_close(conn_);
}

PrefDatabase::Opened PrefDatabase::open(const std::filesystem::path& file) {
    sqlite3* conn = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &conn,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<PrefDatabase> db(new PrefDatabase(conn));  // closes conn on every path
    if (rc != SQLITE_OK) return failure(rc, conn);

    std::string text;
    rc = queryText(conn, "PRAGMA quick_check", text);
    if (rc != SQLITE_OK) return failure(rc, conn);
    if (text != "ok") {
        Opened out;
        out.status = Status::Damaged;
        out.detail = oneLine(text);
        return out;
    }

    rc = queryText(conn, "PRAGMA journal_mode=WAL", text);
    if (rc != SQLITE_OK) return failure(rc, conn);
    if (text != "wal") {
        log::error("saved data: " + file.string() + " cannot use a write-ahead log; using " + text +
                   " journal, saving will be slower");
    }
    sqlite3_busy_timeout(conn, kBusyTimeoutMs);
    rc = sqlite3_exec(
        conn, (std::string("PRAGMA synchronous=NORMAL;") + kCreateTable + kCreateBlobTable).c_str(),
        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(rc, conn);

    // A table that lost its key takes every write as a new row and reads back an old one:
    // each write would be lost without a word. Its values are kept in a table rebuilt with
    // the key; one that is not ours at all is damage.
    TableShape shape = TableShape::Ours;
    rc = tableShape(conn, shape);
    if (rc != SQLITE_OK) return failure(rc, conn);
    if (shape == TableShape::NotOurs) {
        Opened out;
        out.status = Status::Damaged;
        out.detail = "its table has not the columns key, kind and value";
        return out;
    }
    if (shape == TableShape::LostItsKey) {
        rc = restoreTheKey(conn);
        if (rc != SQLITE_OK) {
            Opened out;
            out.status = Status::Damaged;
            out.detail = std::string("its table lost its key and cannot be rebuilt: ") +
                         sqlite3_errmsg(conn);
            return out;
        }
        log::error("saved data: the table of " + file.string() +
                   " had lost its key, so no write would have stuck; rebuilt it with the key, "
                   "keeping the last value written of each key");
    }

    Opened out;
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(conn, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
    std::pair<std::string, PrefValue> row;
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (readRow(select, row)) out.values.push_back(row);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return failure(rc, conn);
    rc = readBlobs(conn, out.blobs);
    if (rc != SQLITE_DONE) return failure(rc, conn);

    if (!db->prepareStatements()) return failure(sqlite3_errcode(conn), conn);
    db->startCheckpointer(file);  // if it cannot start, SQLite checkpoints in commits instead
    out.status = Status::Ok;
    out.db = std::move(db);
    return out;
}

bool PrefDatabase::prepareStatements() {
    auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(conn_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) ==
               SQLITE_OK;
    };
    return prepare("BEGIN", &begin_) &&
           prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)",
                   &upsert_) &&
           prepare("INSERT OR REPLACE INTO blobs (key, data) VALUES (?1, ?2)", &upsertBlob_) &&
           prepare("COMMIT", &commit_) && prepare("ROLLBACK", &rollback_);
}

bool PrefDatabase::save(std::span<const PrefRow> rows, std::span<const BlobRow> blobs) {
    if (!step(begin_)) return false;
    bool ok = true;
    for (const PrefRow& row : rows) {
        sqlite3_bind_text(upsert_, 1, row.key.data(), static_cast<int>(row.key.size()),
                          SQLITE_STATIC);
        if (const auto* i = std::get_if<std::int32_t>(&row.value)) {
            sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 3, *i);
        } else {
            sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
            sqlite3_bind_double(upsert_, 3, std::get<float>(row.value));
        }
        ok = step(upsert_);
        if (!ok) break;
    }
    for (const BlobRow& blob : blobs) {
        if (!ok) break;
        sqlite3_bind_text(upsertBlob_, 1, blob.key.data(), static_cast<int>(blob.key.size()),
                          SQLITE_STATIC);
        static const std::uint8_t kNothing = 0;  // a null pointer would store NULL, not no bytes
        sqlite3_bind_blob(upsertBlob_, 2, blob.bytes.empty() ? &kNothing : blob.bytes.data(),
                          static_cast<int>(blob.bytes.size()), SQLITE_STATIC);
        ok = step(upsertBlob_);
    }
    if (ok) ok = step(commit_);
    if (!ok && !sqlite3_get_autocommit(conn_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    return ok;
}

bool PrefDatabase::step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) lastError_ = sqlite3_errmsg(conn_);
    sqlite3_reset(statement);
    return ok;
}

void PrefDatabase::startCheckpointer(const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
    // The page has no threads and no disk to wait for: SQLite checkpoints in commits, and
    // often, as the page copies the whole log to IndexedDB after every frame that wrote.
    (void)file;
    sqlite3_wal_autocheckpoint(conn_, 16);
    return;
#endif
    int rc = sqlite3_open_v2(file.c_str(), &checkpointConn_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A connection attaches to the WAL on its first read; until then a checkpoint does nothing.
    std::string mode;
    if (rc == SQLITE_OK) rc = queryText(checkpointConn_, "PRAGMA journal_mode", mode);
    if (rc != SQLITE_OK || mode != "wal") {
        sqlite3_close(checkpointConn_);
        checkpointConn_ = nullptr;
        return;
    }
    checkpointer_ = std::thread([this] { runCheckpointer(); });
    // Replaces SQLite's own checkpoint-on-commit, which would fsync on the frame's thread.
    sqlite3_wal_hook(conn_, &PrefDatabase::onWalCommit, this);
}

int PrefDatabase::onWalCommit(void* self, sqlite3*, const char*, int walPages) {
    if (walPages >= kCheckpointPages)
        static_cast<PrefDatabase*>(self)->requestCheckpoint(walPages >= kRestartPages);
    return SQLITE_OK;
}

void PrefDatabase::requestCheckpoint(bool restart) {
    {
        std::lock_guard lock(mutex_);
        checkpointWanted_ = true;
        restartWanted_ = restartWanted_ || restart;
    }
    wake_.notify_one();
}

void PrefDatabase::runCheckpointer() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return checkpointWanted_ || stopping_; });
        if (stopping_) return;
        checkpointWanted_ = false;
        const bool restart = std::exchange(restartWanted_, false);
        lock.unlock();
        // A passive checkpoint never blocks the writer; one that cannot finish now is
        // simply requested again by a later commit. A restart takes the write lock only
        // when it is free at once (this connection has no busy handler), else it does what
        // a passive one does.
        sqlite3_wal_checkpoint_v2(checkpointConn_, nullptr,
                                  restart ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE,
                                  nullptr, nullptr);
        lock.lock();
    }
}

}  // namespace rl
