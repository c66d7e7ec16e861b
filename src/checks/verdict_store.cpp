#include "checks/verdict_store.h"

#include "checks/details_json.h"

#include <sqlite3.h>

#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace shareseek {

enum class VerdictStore::Opening { sound, damaged, unusable };

namespace {

using Opening = VerdictStore::Opening;

// Marks a file as ours (PRAGMA application_id): "SSVD".
constexpr int applicationId = 0x53535644;
// 2: the share's details beside its verdict.
constexpr int schemaVersion = 2;

using namespace std::chrono_literals;

bool busy(int result) {
    return result == SQLITE_BUSY || result == SQLITE_LOCKED;
}

// Runs `step` again while another program holds a lock it needs, beyond the busy timeout
// (some steps answer BUSY at once, without waiting): busy is "try again", never "damaged".
template <class Step> int patiently(Step step) {
    int result = step();
    for (int tries = 0; busy(result) && tries < 40; ++tries) {
        std::this_thread::sleep_for(50ms);
        result = step();
    }
    return result;
}

int run(sqlite3* db, const std::string& sql) {
    return patiently([&] { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); });
}

// The first column of the first row of `sql` into `value`; SQLITE_OK when there was one.
int single(sqlite3* db, const char* sql, std::string& value) {
    return patiently([&] {
        sqlite3_stmt* statement = nullptr;
        int result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        if (result == SQLITE_OK) {
            result = sqlite3_step(statement);
            if (result == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                value = text ? reinterpret_cast<const char*>(text) : "";
                result = SQLITE_OK;
            } else if (result == SQLITE_DONE) {
                result = SQLITE_ERROR;
            }
        }
        sqlite3_finalize(statement);
        return result;
    });
}

bool damaged(int result) {
    return result == SQLITE_CORRUPT || result == SQLITE_NOTADB;
}

// Ours and whole: our application id (or a file with no tables yet) and a clean quick check.
// Anything else that fails (busy still, out of memory, a read error) leaves the file alone.
// Read in one transaction: another program may be making the file meanwhile.
Opening examine(sqlite3* db) {
    std::string id, tables, check;
    for (const auto& [sql, value] : {std::pair{"PRAGMA application_id", &id},
                                     std::pair{"SELECT count(*) FROM sqlite_master", &tables},
                                     std::pair{"PRAGMA quick_check", &check}}) {
        const int result = single(db, sql, *value);
        if (result != SQLITE_OK)
            return damaged(result) ? Opening::damaged : Opening::unusable;
    }
    if (run(db, "COMMIT") != SQLITE_OK)
        return Opening::unusable;
    if (id != std::to_string(applicationId) && tables != "0")
        return Opening::damaged; // another program's database
    return check == "ok" ? Opening::sound : Opening::damaged;
}

// The id and the table in one transaction, so that no other program sees one without the
// other. A file of an earlier version (no details) is upgraded in place: its verdicts hold.
Opening prepareSchema(sqlite3* db) {
    const auto failed = [db](int result) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return damaged(result) ? Opening::damaged : Opening::unusable;
    };
    for (const std::string& sql :
         {std::string("PRAGMA journal_mode=WAL"), std::string("BEGIN IMMEDIATE"),
          "PRAGMA application_id=" + std::to_string(applicationId),
          std::string("CREATE TABLE IF NOT EXISTS verdicts (kind TEXT NOT NULL, id TEXT NOT NULL, "
                      "code TEXT NOT NULL, verdict INTEGER NOT NULL, reason TEXT NOT NULL, "
                      "checked INTEGER NOT NULL, holds_until INTEGER NOT NULL, "
                      "details TEXT NOT NULL DEFAULT '', PRIMARY KEY (kind, id, code))")}) {
        if (const int result = run(db, sql); result != SQLITE_OK)
            return failed(result);
    }
    std::string hasDetails;
    if (const int result = single(db,
                                  "SELECT count(*) FROM pragma_table_info('verdicts') "
                                  "WHERE name = 'details'",
                                  hasDetails);
        result != SQLITE_OK)
        return failed(result);
    std::vector<std::string> upgrade;
    if (hasDetails == "0")
        upgrade.emplace_back("ALTER TABLE verdicts ADD COLUMN details TEXT NOT NULL DEFAULT ''");
    upgrade.push_back("PRAGMA user_version=" + std::to_string(schemaVersion));
    upgrade.emplace_back("COMMIT");
    for (const std::string& sql : upgrade)
        if (const int result = run(db, sql); result != SQLITE_OK)
            return failed(result);
    return Opening::sound;
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text
               ? std::string_view(reinterpret_cast<const char*>(text),
                                  static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
               : std::string_view();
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
    if (open(file) != Opening::damaged)
        return; // sound, or held too long by another program: the file is kept either way
    // Damaged or foreign: set aside with its log, never deleted, and started afresh.
    const std::string aside = file.string() + ".broken-" + std::to_string(clock_());
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (!error)
        setAside_ = FilePath(aside);
    for (const char* suffix : {"-wal", "-shm"})
        std::filesystem::rename(file.string() + suffix, aside + suffix, ignored);
    open(file);
}

VerdictStore::Opening VerdictStore::open(const FilePath& file) {
    Opening found = Opening::unusable;
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        // Before anything else: the other program may be writing.
        sqlite3_busy_timeout(db_, 5000);
        found = run(db_, "BEGIN") == SQLITE_OK ? examine(db_) : Opening::unusable;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); // when examine left early
        if (found == Opening::sound)
            found = prepareSchema(db_);
    }
    if (found != Opening::sound) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    return found;
}

VerdictStore::~VerdictStore() {
    sqlite3_close(db_);
}

std::optional<CheckVerdict> VerdictStore::holding(const ShareLink& share) {
    if (!db_)
        return std::nullopt;
    sqlite3_stmt* statement = nullptr;
    std::optional<CheckVerdict> found;
    if (sqlite3_prepare_v2(
            db_,
            "SELECT verdict, reason, details FROM verdicts WHERE kind = ? AND id = ? AND "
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
                                 reason ? reinterpret_cast<const char*>(reason) : "",
                                 detailsFromJson(columnText(statement, 2))};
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
                           "checked, holds_until, details) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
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
    const std::string details = verdict.details.empty() ? "" : detailsJson(verdict.details);
    sqlite3_bind_text(statement, 8, details.c_str(), -1, SQLITE_TRANSIENT);
    const bool written = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return written;
}

} // namespace shareseek
