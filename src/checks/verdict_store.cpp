#include "checks/verdict_store.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

namespace shareseek {
namespace {

// Marks a file as ours (PRAGMA application_id): "SSVD".
constexpr int applicationId = 0x53535644;

bool run(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The first column of the first row of `sql`, as an integer; -1 when there is none.
long long single(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    long long value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

std::string singleText(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        if (const unsigned char* text = sqlite3_column_text(statement, 0))
            value = reinterpret_cast<const char*>(text);
    sqlite3_finalize(statement);
    return value;
}

// Ours and whole: our application id (or a file with no tables yet) and a clean quick check.
bool soundAndOurs(sqlite3* db) {
    const long long id = single(db, "PRAGMA application_id");
    const long long tables = single(db, "SELECT count(*) FROM sqlite_master");
    if (id < 0 || tables < 0 || (id != applicationId && tables > 0))
        return false;
    return singleText(db, "PRAGMA quick_check") == "ok";
}

bool prepareSchema(sqlite3* db) {
    sqlite3_busy_timeout(db, 5000); // the other program may be writing
    return run(db, "PRAGMA journal_mode=WAL") &&
           run(db, ("PRAGMA application_id=" + std::to_string(applicationId)).c_str()) &&
           run(db, "CREATE TABLE IF NOT EXISTS verdicts (kind TEXT NOT NULL, id TEXT NOT NULL, "
                   "code TEXT NOT NULL, verdict INTEGER NOT NULL, reason TEXT NOT NULL, "
                   "checked INTEGER NOT NULL, holds_until INTEGER NOT NULL, "
                   "PRIMARY KEY (kind, id, code))");
}

std::string kindName(ShareKind kind) {
    return std::string(shareService(kind).name);
}

} // namespace

std::chrono::seconds verdictHolds(Verdict verdict) {
    using namespace std::chrono_literals;
    switch (verdict) {
    case Verdict::alive:
        return 24h;
    case Verdict::dead:
        return 7 * 24h;
    case Verdict::needsCode:
        return 12h;
    case Verdict::unknown:
        return 30min;
    }
    return 0s;
}

std::chrono::seconds verdictHolds(const CheckVerdict& verdict) {
    using namespace std::chrono_literals;
    if (verdict.verdict == Verdict::unknown &&
        (verdict.reason == "请求过于频繁" || verdict.reason == "要求安全验证"))
        return 5min;
    return verdictHolds(verdict.verdict);
}

std::int64_t VerdictStore::systemClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

VerdictStore::VerdictStore(const FilePath& file, Clock clock) : clock_(std::move(clock)) {
    std::error_code ignored;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    if (openFresh(file))
        return;
    // Damaged or foreign: set aside, never deleted, and started afresh.
    const FilePath aside = file.string() + ".broken-" + std::to_string(clock_());
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (!error)
        setAside_ = aside;
    for (const char* suffix : {"-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix, ignored);
    openFresh(file);
}

bool VerdictStore::openFresh(const FilePath& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK &&
        soundAndOurs(db_) && prepareSchema(db_))
        return true;
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
}

VerdictStore::~VerdictStore() {
    sqlite3_close(db_);
}

std::optional<CheckVerdict> VerdictStore::holding(const ShareLink& share) {
    if (!db_)
        return std::nullopt;
    sqlite3_stmt* statement = nullptr;
    std::optional<CheckVerdict> found;
    if (sqlite3_prepare_v2(db_,
                           "SELECT verdict, reason FROM verdicts WHERE kind = ? AND id = ? AND "
                           "code = ? AND holds_until > ?",
                           -1, &statement, nullptr) != SQLITE_OK)
        return std::nullopt;
    const std::string kind = kindName(share.kind);
    sqlite3_bind_text(statement, 1, kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, share.id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 3, share.code.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement, 4, clock_());
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const int verdict = sqlite3_column_int(statement, 0);
        const unsigned char* reason = sqlite3_column_text(statement, 1);
        if (verdict >= 0 && verdict <= static_cast<int>(Verdict::unknown))
            found = CheckVerdict{static_cast<Verdict>(verdict),
                                 reason ? reinterpret_cast<const char*>(reason) : ""};
    }
    sqlite3_finalize(statement);
    return found;
}

bool VerdictStore::remember(const ShareLink& share, const CheckVerdict& verdict) {
    if (!db_)
        return false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "INSERT OR REPLACE INTO verdicts (kind, id, code, verdict, reason, "
                           "checked, holds_until) VALUES (?, ?, ?, ?, ?, ?, ?)",
                           -1, &statement, nullptr) != SQLITE_OK)
        return false;
    const std::string kind = kindName(share.kind);
    const std::int64_t now = clock_();
    sqlite3_bind_text(statement, 1, kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, share.id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 3, share.code.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 4, static_cast<int>(verdict.verdict));
    sqlite3_bind_text(statement, 5, verdict.reason.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement, 6, now);
    sqlite3_bind_int64(statement, 7, now + verdictHolds(verdict).count());
    const bool written = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return written;
}

} // namespace shareseek
