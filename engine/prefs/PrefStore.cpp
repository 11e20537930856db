/*
 * Keeps named ints, floats and byte runs in memory and saves the changed ones to a SQLite file.
 * Opening locks the directory first, then loads the stored values and blobs into two maps that
 * serve later reads. Setters change a map and note the key as dirty; flush() passes on to write(),
 * which saves the dirty keys together and forgets them only once the save succeeds. After a
 * failure they stay dirty and a counter makes flush() skip a growing number of calls.
 */
#include "engine/prefs/PrefStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/PrefDatabase.h"

namespace rl {
namespace fs = std::filesystem;

static_assert(sizeof(int) == sizeof(std::int32_t), "saved ints are 32-bit");

namespace {

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool isPresent(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Adds to the whole name instead of replacing the extension, because SQLite names its side files
// that way: prefs.sqlite-wal beside prefs.sqlite.
fs::path withSuffix(const fs::path& path, const char* suffix) {
    return fs::path(path.string() + suffix);
}

// Renames a damaged database to "<name>.corrupt-<time>", never onto an existing file.
bool moveAside(const fs::path& file, fs::path& aside, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + timestamp();
    aside = base;
    // Two files set aside within the same second would share a name, so the loop tries base,
    // base-2, base-3. A leftover log also counts as taken, or it would be paired with the wrong
    // database.
    for (int n = 2; isPresent(aside) || isPresent(withSuffix(aside, "-wal")); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    // Its write-ahead log and journal go with it: a fresh database must never replay them.
    for (const char* suffix : {"-wal", "-journal"}) {
        // ec carries over from the rename before, so the first failure stops the later renames and
        // is the one reported.
        if (!ec && isPresent(withSuffix(file, suffix))) {
            fs::rename(withSuffix(file, suffix), withSuffix(aside, suffix), ec);
        }
    }
    if (ec) {
        error = ec.message();
        return false;
    }
    fs::remove(withSuffix(file, "-shm"), ec);  // only an index of the log, rebuilt on open
    return true;
}

PrefStore::OpenResult failed(PrefStore::OpenStatus status, std::string message) {
    PrefStore::OpenResult result;
    result.status = status;
    result.message = std::move(message);
    return result;
}

}  // namespace

PrefStore::OpenResult PrefStore::open(const fs::path& dataDir) {
    const std::string dir = dataDir.string();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // An error from create_directories() short-circuits is_directory(), which would otherwise
    // overwrite ec and lose the message.
    if (ec || !fs::is_directory(dataDir, ec)) {
        return failed(OpenStatus::DirectoryUnusable,
                      "the saved data directory " + dir + " cannot be created: " +
                          (ec ? ec.message() : "a file of that name is in the way"));
    }

    std::unique_ptr<PrefStore> store(new PrefStore());
    std::string error;
    // The lock comes before the database is touched, so a damaged file is not moved aside while
    // another running game holds it. On an early return nothing is dirty yet, so the destructor
    // writes nothing.
    switch (store->lock_.lock(dataDir / kLockName, error)) {
        case LockFile::Result::Locked:
            break;
        case LockFile::Result::HeldElsewhere:
            return failed(OpenStatus::InUse,
                          "the saved data in " + dir + " is in use by another running Ridgeline");
        case LockFile::Result::Failed:
            return failed(OpenStatus::DirectoryUnusable,
                          "the saved data in " + dir + " cannot be locked: " + error);
    }

    store->file_ = dataDir / kFileName;
    const std::string file = store->file_.string();
    PrefDatabase::Opened opened = PrefDatabase::open(store->file_);
    if (opened.status == PrefDatabase::Status::Damaged) {
        fs::path aside;
        if (!moveAside(store->file_, aside, error)) {
            return failed(OpenStatus::DatabaseUnusable,
                          "the saved data file " + file + " is damaged (" + opened.detail +
                              ") and cannot be moved aside: " + error);
        }
        log::error("saved data file " + file + " was damaged (" + opened.detail +
                   "); moved it to " + aside.string() + " and started fresh");
        // Tried once more and no further: if this also reports anything but Ok, the check below
        // turns it into DatabaseUnusable.
        opened = PrefDatabase::open(store->file_);
    }
    if (opened.status != PrefDatabase::Status::Ok) {
        return failed(OpenStatus::DatabaseUnusable,
                      "the saved data file " + file + " cannot be opened: " + opened.detail);
    }

    // Loaded entries bypass put(), which would mark them dirty and write them all back on the
    // first flush.
    for (auto& [key, value] : opened.values) store->entries_.emplace(std::move(key), Entry{value});
    for (auto& [key, bytes] : opened.blobs) store->blobs_.emplace(std::move(key), std::move(bytes));
    store->db_ = std::move(opened.db);
    OpenResult result;
    result.store = std::move(store);
    return result;
}

std::unique_ptr<PrefStore> PrefStore::inMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore());
}

PrefStore::~PrefStore() {
    write();  // whatever the back-off says: this is the last chance
}

int PrefStore::getInt(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.absent) return 0;
    const auto* value = std::get_if<std::int32_t>(&it->second.value);
    return value ? *value : 0;
}

float PrefStore::getFloat(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.absent) return 0.0f;
    const auto* value = std::get_if<float>(&it->second.value);
    return value ? *value : 0.0f;
}

PrefStore::Watched PrefStore::watch(std::string_view key) {
    auto it = entries_.find(key);
    // A key never written gets its place now (map nodes never move); it stays out of the
    // file until a write.
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{{}, false, true}).first;
    // A later put() changes this same entry in place, which is how the pointer handed out here
    // sees new values.
    return Watched(&it->second);
}

void PrefStore::setInt(std::string_view key, int value) {
    put(key, std::int32_t{value});
}

void PrefStore::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        if (refusedKeys_.emplace(key).second) {
            // NaN is tested first because it compares false with 0 and would otherwise be reported
            // as -inf.
            const char* text = std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
            log::error("saved data: refused " + std::string(text) + " for the float key \"" +
                       std::string(key) + "\"; it keeps its value");
        }
        return;
    }
    put(key, value);
}

// The absent case must come before the comparison: watch() leaves a placeholder holding int 0, so
// a first setInt(key, 0) would look unchanged and never be saved. Variants of different kinds
// compare unequal, so storing 1.0f over the int 1 counts as a change and switches the key's kind.
void PrefStore::put(std::string_view key, PrefValue value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), Entry{value}).first;
    } else if (it->second.absent) {
        it->second.value = value;
        it->second.absent = false;
    } else if (it->second.value == value) {
        return;  // nothing to save
    } else {
        it->second.value = value;
    }
    // The flag keeps an entry from being listed twice; several changes between flushes give one
    // row with the last value.
    if (!it->second.dirty) {
        it->second.dirty = true;
        dirty_.push_back(&*it);
    }
}

// The span views the stored vector, so it must not be kept across a setBlob() of the same name,
// which replaces the buffer.
std::span<const std::uint8_t> PrefStore::getBlob(std::string_view key) const {
    auto it = blobs_.find(key);
    if (it == blobs_.end()) return {};
    return it->second;
}

bool PrefStore::hasBlob(std::string_view key) const {
    return blobs_.find(key) != blobs_.end();
}

void PrefStore::setBlob(std::string_view key, std::vector<std::uint8_t> bytes) {
    if (bytes.size() > kMaxBlobBytes) {
        log::error("saved data: refused " + std::to_string(bytes.size()) + " bytes for \"" +
                   std::string(key) + "\" (at most " + std::to_string(kMaxBlobBytes) +
                   "); it keeps its bytes");
        return;
    }
    auto it = blobs_.find(key);
    if (it == blobs_.end()) {
        blobs_.emplace(std::string(key), std::move(bytes));
    } else {
        it->second = std::move(bytes);
    }
    if (std::find(dirtyBlobs_.begin(), dirtyBlobs_.end(), key) == dirtyBlobs_.end())
        dirtyBlobs_.emplace_back(key);
}

void PrefStore::flush() {
    if (dirty_.empty() && dirtyBlobs_.empty()) return;
    if (flushesToSkip_ > 0) {
        --flushesToSkip_;
        return;
    }
    write();
}

void PrefStore::write() {
    if (dirty_.empty() && dirtyBlobs_.empty()) return;
    if (db_) {
        // The rows hold views into the maps, not copies, so neither map may change until save()
        // returns.
        batch_.clear();
        for (const Map::value_type* entry : dirty_)
            batch_.push_back({entry->first, entry->second.value});
        blobBatch_.clear();
        for (const std::string& key : dirtyBlobs_) blobBatch_.push_back({key, blobs_.at(key)});
        if (!db_->save(batch_, blobBatch_)) {
            if (saveProblem_.empty()) {
                log::error("saved data: cannot write " + file_.string() + " (" + db_->lastError() +
                           "); progress is kept in memory and the write tried again, less "
                           "often the longer it fails");
            }
            // An empty saveProblem_ means writes work, so a failure without a message still needs
            // some text here.
            saveProblem_ = db_->lastError().empty() ? "the write failed" : db_->lastError();
            // The first failure gives 1 << 0 = 1 skipped flush, then 2, 4 and so on up to 64 at
            // the seventh, where it stays. The inner min keeps the shift within an int however
            // long the failures last.
            flushesToSkip_ = std::min(1 << std::min(failuresInARow_, 30), kMaxFlushesSkipped);
            ++failuresInARow_;
            return;  // the keys stay dirty for a later flush
        }
        if (!saveProblem_.empty())
            log::info("saved data: writing " + file_.string() + " works again");
        saveProblem_.clear();
        failuresInARow_ = 0;
    }
    // Also reached without a database, so the dirty lists of an in-memory store do not grow
    // without end.
    for (Map::value_type* entry : dirty_) entry->second.dirty = false;
    dirty_.clear();
    dirtyBlobs_.clear();
}

std::string indexedKey(std::string_view prefix, int index) {
    // The longest 32-bit int, -2147483648, takes 11 characters, so to_chars() cannot run out of
    // room.
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    std::string key;
    key.reserve(prefix.size() + static_cast<std::size_t>(end - digits));
    key.append(prefix).append(digits, end);
    return key;
}

}  // namespace rl
