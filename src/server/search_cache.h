#pragma once

#include "files/file_path.h"
#include "server/served_row.h"

#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>

struct sqlite3;

// The rows of recent searches, by query, for as long as they are fresh: in memory for the
// most recent ones, and in SQLite in the user's cache folder for a restart. A file that cannot
// be opened leaves the memory alone; a stale answer is never given.
namespace shareseek::server {

using Rows = std::shared_ptr<const std::vector<ServedRow>>;

class SearchCache {
public:
    using Now = std::function<std::chrono::system_clock::time_point()>;
    // `file` empty: memory only. `now`: the clock (tests move it).
    SearchCache(const FilePath& file, std::chrono::seconds lifetime,
                Now now = std::chrono::system_clock::now);
    ~SearchCache();
    SearchCache(const SearchCache&) = delete;
    SearchCache& operator=(const SearchCache&) = delete;

    Rows find(const std::string& key);
    void keep(const std::string& key, Rows rows);

private:
    struct Entry {
        std::chrono::system_clock::time_point stored;
        Rows rows;
        std::list<std::string>::iterator age;
    };
    void remember(const std::string& key, std::chrono::system_clock::time_point stored, Rows rows);
    Rows findOnDisk(const std::string& key, std::chrono::system_clock::time_point since);

    std::chrono::seconds lifetime_;
    Now now_;
    std::mutex mutex_;
    std::map<std::string, Entry> memory_;
    std::list<std::string> ages_; // the oldest first
    sqlite3* db_ = nullptr;
};

// A search cache's file in the user's cache folder.
FilePath searchCacheFileIn(const FilePath& cacheFolder);

} // namespace shareseek::server
