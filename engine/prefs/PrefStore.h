#pragma once
// PrefStore: the saved data of the game, ints and floats under string keys.
//
// Reads come from memory. Writes change memory at once and are written to the SQLite file
// by flush(), which the frame loop calls at the end of every frame: all keys changed since
// the last flush go out in one transaction, after which killing the process loses nothing.
//
// Each key holds one value of one kind, the kind of its last write. Reading a key with the
// other kind reads 0, as does reading a key that was never written.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/prefs/LockFile.h"
#include "engine/prefs/PrefValue.h"

namespace rl {

class PrefDatabase;

class PrefStore {
  public:
    // The database file inside the data directory, and the lock file next to it.
    static constexpr const char* kFileName = "prefs.sqlite";
    static constexpr const char* kLockName = "prefs.lock";

    enum class OpenStatus {
        Ok,                 // open; a damaged file was moved aside and a fresh store started
        InUse,              // another running game holds the directory
        DirectoryUnusable,  // the directory cannot be created or locked
        DatabaseUnusable,   // SQLite cannot open or create the file (permissions, I/O)
    };

    struct OpenResult {
        OpenStatus status = OpenStatus::Ok;
        std::unique_ptr<PrefStore> store;  // set when ok()
        std::string message;               // for the player when not ok(), one line
        bool ok() const { return status == OpenStatus::Ok; }
    };

    // Opens the store in `dataDir`, creating the directory when missing.
    static OpenResult open(const std::filesystem::path& dataDir);
    // A store with no file, for tests and tools: everything but persistence.
    static std::unique_ptr<PrefStore> inMemory();

    ~PrefStore();  // flushes
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int getInt(std::string_view key) const;
    void setInt(std::string_view key, int value);
    float getFloat(std::string_view key) const;

    class Watched;
    // A key looked up once, for readers that look at it every frame (a label, a tint): its
    // reads cost no lookup and see every later write. Valid as long as the store.
    Watched watch(std::string_view key);
    // NaN and infinities are refused (logged once per key), leaving the key as it was.
    void setFloat(std::string_view key, float value);

    // Named runs of bytes (a best run's recording), kept in a table of their own and written
    // by flush() in the same transaction as the values: the stored copy is replaced only
    // once the new one is complete. An absent name reads as no bytes.
    std::span<const std::uint8_t> getBlob(std::string_view key) const;
    bool hasBlob(std::string_view key) const;
    // Refuses (logged) more than kMaxBlobBytes, leaving the stored bytes as they were.
    void setBlob(std::string_view key, std::vector<std::uint8_t> bytes);
    static constexpr std::size_t kMaxBlobBytes = 16u << 20;

    // Writes every key changed since the last flush in one transaction. A failed write is
    // logged once and retried with a back-off: after the n-th failure in a row the next
    // 2^(n-1) flushes (at most kMaxFlushesSkipped) keep the keys in memory without trying.
    void flush();
    static constexpr int kMaxFlushesSkipped = 64;  // about a second of frames

    // Why changes cannot be saved ("attempt to write a readonly database"), while writes
    // fail; "" once a write has gone through (and for a store in memory).
    const std::string& saveProblem() const { return saveProblem_; }

  private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    struct Entry {
        PrefValue value;
        bool dirty = false;   // changed since the last flush
        bool absent = false;  // only watched, never written: reads 0 of either kind
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    PrefStore() = default;
    void put(std::string_view key, PrefValue value);
    void write();

    Map entries_;
    std::vector<Map::value_type*> dirty_;  // map nodes never move and are never erased
    std::vector<PrefRow> batch_;           // reused by flush
    std::unordered_map<std::string, std::vector<std::uint8_t>, KeyHash, std::equal_to<>> blobs_;
    std::vector<std::string> dirtyBlobs_;  // names changed since the last flush
    std::vector<BlobRow> blobBatch_;
    std::unordered_set<std::string> refusedKeys_;
    std::filesystem::path file_;
    LockFile lock_;  // declared before db_ so it is released after the database closes
    std::unique_ptr<PrefDatabase> db_;  // null for an in-memory store
    std::string saveProblem_;           // set while writes fail
    int failuresInARow_ = 0;
    int flushesToSkip_ = 0;
};

class PrefStore::Watched {
  public:
    Watched() = default;
    int getInt() const {
        const auto* v = entry_ ? std::get_if<std::int32_t>(&entry_->value) : nullptr;
        return v && !entry_->absent ? *v : 0;
    }
    float getFloat() const {
        const auto* v = entry_ ? std::get_if<float>(&entry_->value) : nullptr;
        return v && !entry_->absent ? *v : 0.0f;
    }

  private:
    friend class PrefStore;
    explicit Watched(const Entry* entry) : entry_(entry) {}
    const Entry* entry_ = nullptr;
};

// The key of item `index` of a key family: "CAR" and 3 give "CAR3" (decimal digits, no
// leading zeros, no separator).
std::string indexedKey(std::string_view prefix, int index);

}  // namespace rl
