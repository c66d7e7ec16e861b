#pragma once

#include "files/file_path.h"
#include "search/site_outcome.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

// How each channel has done in its searches, kept between runs in the user's cache folder
// (SQLite, beside the verdicts): channels stop answering, and a long list is only worth its
// time when the ones that no longer give anything can be seen and dropped.
namespace shareseek {

struct ChannelHealth {
    std::string channel;
    std::int64_t lastAnswered = 0; // seconds since 1970; 0: never
    std::int64_t lastRowsAt = 0;   // when it last gave a row; 0: never
    std::int64_t firstSeen = 0;    // its first search recorded
    std::vector<int> recentRows;   // rows of its last searches, newest first
    int failuresInARow = 0;        // its last searches that failed, one after another
    std::string lastFailure;       // UTF-8; empty when it never failed
    bool kept = false;             // searched even when dead: the user's choice
};

// Searches kept per channel, and what makes a channel dead.
inline constexpr std::size_t recentSearchesKept = 5;
inline constexpr int deadAfterFailures = 3;
inline constexpr std::int64_t deadAfterSilence = 30 * 24 * 3600;

// Failed its last `deadAfterFailures` searches, or gave no row for a month.
bool isDead(const ChannelHealth& health, std::int64_t now);

// The file in a cache folder.
inline FilePath channelHealthFileIn(const FilePath& cacheFolder) {
    return cacheFolder / "shareseek-channels.sqlite";
}

// Seconds since 1970, now.
std::int64_t secondsNow();

// One connection to the file; every call is safe from any thread. A file that cannot be
// opened (or none given) keeps nothing and answers nothing: searches go on without.
class ChannelHealthStore {
public:
    explicit ChannelHealthStore(const FilePath& file);
    ~ChannelHealthStore();
    ChannelHealthStore(const ChannelHealthStore&) = delete;
    ChannelHealthStore& operator=(const ChannelHealthStore&) = delete;

    // A channel's search ended so (a failure: a failed site's end or no preview page).
    void record(const std::string& channel, const SiteOutcome& outcome, std::int64_t now);
    std::vector<ChannelHealth> all() const;
    std::optional<ChannelHealth> of(const std::string& channel) const;
    void keep(const std::string& channel, bool kept);

private:
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

// What a search leaves out: the channels dead and not kept.
std::vector<std::string> deadChannels(const std::vector<ChannelHealth>& table, std::int64_t now);

// Why a search leaves `channel` out; nothing when it is asked (alive, kept, or not known yet).
std::optional<Text> skipReason(const ChannelHealthStore* store, const std::string& channel,
                               std::int64_t now);

} // namespace shareseek
