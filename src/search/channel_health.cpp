/*
 * Keeps each channel's search health in an SQLite table and decides which channels to skip as
 * dead. record folds one search's SiteOutcome into the stored row: the failure streak, the last
 * answer, the last time with rows and the recent row counts. It then writes the row back whole.
 * keep sets the user's flag, which exempts a channel from deadChannels and skipReason. The store's
 * reads and writes take mutex_. If the database could not be opened the handle stays null,
 * statements are never prepared, and step gives false.
 */
#include "search/channel_health.h"

#include "text/codepage.h"

#include <sqlite3.h>

#include <chrono>
#include <sstream>

namespace shareseek {
namespace {

// A prepared statement, finalised at the end of its scope.
struct Statement {
    // Without a database nothing is prepared and `handle` stays null. A failed prepare also leaves
    // it null.
    Statement(sqlite3* db, const char* sql) {
        if (db)
            sqlite3_prepare_v2(db, sql, -1, &handle, nullptr);
    }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void bind(int at, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go before the step.
        sqlite3_bind_text(handle, at, text.c_str(), -1, SQLITE_TRANSIENT);
    }
    void bind(int at, std::int64_t number) { sqlite3_bind_int64(handle, at, number); }
    // True only for a result row; both the end of the result and an error give false.
    bool step() { return handle && sqlite3_step(handle) == SQLITE_ROW; }
    std::string text(int at) const {
        const unsigned char* value = sqlite3_column_text(handle, at);
        return value ? reinterpret_cast<const char*>(value) : "";
    }
    std::int64_t number(int at) const { return sqlite3_column_int64(handle, at); }
    sqlite3_stmt* handle = nullptr;
};

// For example, {5, 0, 12} becomes "5,0,12".
std::string rowsText(const std::vector<int>& rows) {
    std::string text;
    for (const int n : rows)
        text.append(text.empty() ? "" : ",").append(std::to_string(n));
    return text;
}

std::vector<int> rowsOf(const std::string& text) {
    std::vector<int> rows;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty() && item.find_first_not_of("0123456789") == std::string::npos &&
            item.size() < 9)
            rows.push_back(std::stoi(item));
    return rows;
}

// The SELECT and the INSERT share this column order, and healthOf reads by these positions.
constexpr const char* columns = "channel, last_answered, last_rows_at, first_seen, recent_rows, "
                                "failures_in_a_row, last_failure, kept";

ChannelHealth healthOf(const Statement& row) {
    return {.channel = row.text(0),
            .lastAnswered = row.number(1),
            .lastRowsAt = row.number(2),
            .firstSeen = row.number(3),
            .recentRows = rowsOf(row.text(4)),
            .failuresInARow = static_cast<int>(row.number(5)),
            .lastFailure = row.text(6),
            .kept = row.number(7) != 0};
}

} // namespace

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool isDead(const ChannelHealth& health, std::int64_t now) {
    if (health.failuresInARow >= deadAfterFailures)
        return true;
    // Silence is counted from the last rows, or from first sight if there were none. A zero in
    // both never counts as dead by silence.
    const std::int64_t since = health.lastRowsAt ? health.lastRowsAt : health.firstSeen;
    return since > 0 && now - since > deadAfterSilence;
}

std::vector<std::string> deadChannels(const std::vector<ChannelHealth>& table, std::int64_t now) {
    std::vector<std::string> dead;
    // A kept channel is never listed, however dead it looks.
    for (const ChannelHealth& health : table)
        if (!health.kept && isDead(health, now))
            dead.push_back(health.channel);
    return dead;
}

std::optional<Text> skipReason(const ChannelHealthStore* store, const std::string& channel,
                               std::int64_t now) {
    const std::optional<ChannelHealth> health = store ? store->of(channel) : std::nullopt;
    if (!health || health->kept || !isDead(*health, now))
        return std::nullopt;
    // Names the failure streak and the last failure; otherwise the death came from silence.
    if (health->failuresInARow >= deadAfterFailures)
        return literal(u8"最近 ") + Text(std::to_string(health->failuresInARow)) +
               literal(u8" 次搜索都失败（") + utf8ToText(health->lastFailure) + literal(u8"）");
    return literal(u8"一个月没有结果");
}

ChannelHealthStore::ChannelHealthStore(const FilePath& file) {
    if (file.empty())
        return;
    std::error_code ignored;
    // Errors are ignored; if the folder is missing, the open below fails instead.
    std::filesystem::create_directories(file.parent_path(), ignored);
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // sqlite3_open_v2 may return a handle even on failure, so it is closed before being
        // cleared.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Before anything else: the window and the command line may write at once.
    sqlite3_busy_timeout(db_, 5000);
    // The column defaults let keep insert a row with only the channel given.
    if (sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS channel_health (channel TEXT PRIMARY KEY, "
                     "last_answered INTEGER NOT NULL DEFAULT 0, last_rows_at INTEGER NOT NULL "
                     "DEFAULT 0, first_seen INTEGER NOT NULL DEFAULT 0, recent_rows TEXT NOT "
                     "NULL DEFAULT '', failures_in_a_row INTEGER NOT NULL DEFAULT 0, "
                     "last_failure TEXT NOT NULL DEFAULT '', kept INTEGER NOT NULL DEFAULT 0)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

ChannelHealthStore::~ChannelHealthStore() {
    sqlite3_close(db_);
}

std::optional<ChannelHealth> ChannelHealthStore::of(const std::string& channel) const {
    const std::lock_guard lock(mutex_);
    Statement select(
        db_, (std::string("SELECT ") + columns + " FROM channel_health WHERE channel = ?").c_str());
    select.bind(1, channel);
    if (!select.step())
        return std::nullopt;
    return healthOf(select);
}

std::vector<ChannelHealth> ChannelHealthStore::all() const {
    const std::lock_guard lock(mutex_);
    Statement select(db_, (std::string("SELECT ") + columns +
                           " FROM channel_health ORDER BY channel COLLATE NOCASE")
                              .c_str());
    std::vector<ChannelHealth> table;
    while (select.step())
        table.push_back(healthOf(select));
    return table;
}

void ChannelHealthStore::record(const std::string& channel, const SiteOutcome& outcome,
                                std::int64_t now) {
    // of takes the mutex itself, so this read happens before the lock below. A new channel starts
    // with firstSeen set to now and every count at zero.
    ChannelHealth health =
        of(channel).value_or(ChannelHealth{.channel = channel, .firstSeen = now});
    // A page that could not be read counts as a failure too.
    const bool failed = siteFailed(outcome.end) || outcome.end == SiteEnd::unreadablePage;
    if (failed) {
        ++health.failuresInARow;
        health.lastFailure = outcome.end == SiteEnd::unreadablePage
                                 ? std::string(reinterpret_cast<const char*>(u8"没有预览页"))
                                 : textToUtf8(outcome.reason);
    } else {
        health.failuresInARow = 0;
        health.lastAnswered = now;
    }
    // Rows move lastRowsAt forward even when the outcome also failed.
    if (outcome.rows > 0)
        health.lastRowsAt = now;
    // The newest count goes first, and the list is cut to recentSearchesKept entries.
    health.recentRows.insert(health.recentRows.begin(), outcome.rows);
    if (health.recentRows.size() > recentSearchesKept)
        health.recentRows.resize(recentSearchesKept);
    const std::lock_guard lock(mutex_);
    Statement upsert(db_, (std::string("INSERT OR REPLACE INTO channel_health (") + columns +
                           ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                              .c_str());
    upsert.bind(1, channel);
    upsert.bind(2, health.lastAnswered);
    upsert.bind(3, health.lastRowsAt);
    upsert.bind(4, health.firstSeen);
    upsert.bind(5, rowsText(health.recentRows));
    upsert.bind(6, std::int64_t{health.failuresInARow});
    upsert.bind(7, health.lastFailure);
    // The kept flag is carried over unchanged.
    upsert.bind(8, std::int64_t{health.kept});
    upsert.step();
}

void ChannelHealthStore::keep(const std::string& channel, bool kept) {
    const std::lock_guard lock(mutex_);
    // Creates a row of defaults if the channel is new, so the UPDATE always has a row to set.
    Statement insert(db_, "INSERT OR IGNORE INTO channel_health (channel) VALUES (?)");
    insert.bind(1, channel);
    insert.step();
    Statement update(db_, "UPDATE channel_health SET kept = ? WHERE channel = ?");
    update.bind(1, std::int64_t{kept});
    update.bind(2, channel);
    update.step();
}

} // namespace shareseek
