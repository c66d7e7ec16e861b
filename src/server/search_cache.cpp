/*
 * Caches each query's rows for `lifetime`, in a map bounded in size and, when a file opens, also
 * in an SQLite table. find checks memory first and turns to the file only on a miss; a file hit is
 * put back in memory with its stored time. keep writes memory first, then the file. One mutex
 * guards the map, the age list and every database use. A zero lifetime turns both methods into
 * no-ops.
 */
#include "server/search_cache.h"

#include <sqlite3.h>

namespace shareseek::server {
namespace {

// When a 513th key arrives, the entry remembered longest ago is dropped.
constexpr std::size_t maxInMemory = 512;

// The file holds whole seconds since the epoch, so stored times lose their fraction there.
long long secondsOf(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

// Opens the file for several programs at once; null when it cannot be had.
sqlite3* openShared(const FilePath& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed; closing null
        // does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 5000 ms for another program's lock instead of failing at once.
    sqlite3_busy_timeout(db, 5000); // before anything else: another program may be writing
    // WAL lets readers go on while another connection writes. The query is the primary key, so
    // each query has at most one row, which keep's INSERT OR REPLACE overwrites.
    const char* schema = "PRAGMA journal_mode=WAL;"
                         "CREATE TABLE IF NOT EXISTS searches (query TEXT PRIMARY KEY, "
                         "stored INTEGER NOT NULL, rows TEXT NOT NULL)";
    if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

} // namespace

FilePath searchCacheFileIn(const FilePath& cacheFolder) {
    return cacheFolder / "searches.sqlite";
}

SearchCache::SearchCache(const FilePath& file, std::chrono::seconds lifetime, Now now)
    : lifetime_(lifetime), now_(std::move(now)) {
    // With no file, only memory is used. With a zero lifetime, find and keep do nothing at all.
    if (file.empty() || lifetime.count() == 0)
        return;
    std::error_code ignored; // a folder that cannot be made leaves the memory alone
    // If the folder cannot be made, the open below fails and db_ stays null.
    std::filesystem::create_directories(file.parent_path(), ignored);
    db_ = openShared(file);
}

SearchCache::~SearchCache() {
    // db_ may be null, which sqlite3_close accepts.
    sqlite3_close(db_);
}

Rows SearchCache::find(const std::string& key) {
    if (lifetime_.count() == 0)
        return nullptr;
    // An entry is fresh when it was stored at or after `since`; for example, with a 600 s lifetime
    // at 12:10, an entry stored at 11:59 is stale.
    const auto since = now_() - lifetime_;
    std::lock_guard lock(mutex_);
    // A stale memory entry is dropped and null is returned without asking the file.
    if (const auto found = memory_.find(key); found != memory_.end()) {
        if (found->second.stored >= since)
            return found->second.rows;
        ages_.erase(found->second.age);
        memory_.erase(found);
        return nullptr;
    }
    return findOnDisk(key, since);
}

Rows SearchCache::findOnDisk(const std::string& key, std::chrono::system_clock::time_point since) {
    if (!db_)
        return nullptr;
    sqlite3_stmt* statement = nullptr;
    Rows rows;
    if (sqlite3_prepare_v2(db_,
                           "SELECT stored, rows FROM searches WHERE query = ?1 AND stored >= ?2",
                           -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        // The lower bound is compared in whole seconds, matching how keep stores times.
        sqlite3_bind_int64(statement, 2, secondsOf(since));
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            // Parsing with exceptions off turns corrupt or missing text into a discarded value
            // instead of throwing, and rowsFromJson decides whether it is usable.
            const nlohmann::json document = nlohmann::json::parse(text ? text : "", nullptr, false);
            if (std::optional<std::vector<ServedRow>> read = rowsFromJson(document)) {
                rows = std::make_shared<const std::vector<ServedRow>>(std::move(*read));
                // The disk's stored time is kept, so the memory copy expires when the disk copy
                // would, not a full lifetime later.
                remember(key,
                         std::chrono::system_clock::time_point(
                             std::chrono::seconds(sqlite3_column_int64(statement, 0))),
                         rows);
            }
        }
    }
    // Runs whether or not prepare succeeded; finalizing null does nothing.
    sqlite3_finalize(statement);
    return rows;
}

void SearchCache::keep(const std::string& key, Rows rows) {
    if (lifetime_.count() == 0 || !rows)
        return;
    const auto stored = now_();
    std::lock_guard lock(mutex_);
    // Memory is updated before the disk, so a failed write still leaves this process its answer.
    remember(key, stored, rows);
    if (!db_)
        return;
    // The replace handler swaps invalid UTF-8 for U+FFFD instead of throwing during dump.
    const std::string text =
        rowsToJson(*rows).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO searches VALUES (?1, ?2, ?3)", -1,
                           &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(statement, 2, secondsOf(stored));
        sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        sqlite3_step(statement); // a busy or full disk only costs the restart its answer
    }
    sqlite3_finalize(statement);
}

void SearchCache::remember(const std::string& key, std::chrono::system_clock::time_point stored,
                           Rows rows) {
    // A re-kept key is taken out of both structures, so its age moves to the back.
    if (const auto found = memory_.find(key); found != memory_.end()) {
        ages_.erase(found->second.age);
        memory_.erase(found);
    }
    ages_.push_back(key);
    memory_[key] = {stored, std::move(rows), std::prev(ages_.end())};
    // The front of ages_ is the key remembered longest ago. A memory hit does not move a key, so
    // eviction follows store order, not use.
    if (memory_.size() > maxInMemory) {
        memory_.erase(ages_.front());
        ages_.pop_front();
    }
}

} // namespace shareseek::server
