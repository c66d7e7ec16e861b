#pragma once

#include "checks/verdict.h"
#include "files/file_path.h"
#include "shares/share_link.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

// Verdicts remembered between runs: one row a share (kind, id, code) with its verdict, when
// it was checked and until when it holds. The window and shareseek-cli may use one file at
// once (write-ahead log, a busy timeout set first): a lock the other holds means "wait and try
// again". Only a file SQLite calls damaged (or not a database), one failing its quick check, or
// another program's database is set aside (with its log, never deleted) and a new one started.
// Nothing here throws: a store that cannot be opened remembers nothing.
namespace shareseek {

// How long a verdict holds: alive a day, dead a week, needs a code half a day, unknown half an
// hour.
std::chrono::seconds verdictHolds(Verdict verdict);
// The same, but a rate limit or a verification page only briefly: the service may answer soon.
std::chrono::seconds verdictHolds(const CheckVerdict& verdict);

class VerdictStore {
public:
    // Seconds since the epoch; tests replace it.
    using Clock = std::function<std::int64_t()>;
    static std::int64_t systemClock();

    explicit VerdictStore(const FilePath& file, Clock clock = systemClock);
    ~VerdictStore();
    VerdictStore(const VerdictStore&) = delete;
    VerdictStore& operator=(const VerdictStore&) = delete;

    // The verdict on `share` that still holds; nothing when none does (ask the service).
    std::optional<CheckVerdict> holding(const ShareLink& share);
    // Remembers `verdict` on `share`, checked now; false when it could not be written.
    bool remember(const ShareLink& share, const CheckVerdict& verdict);

    bool isOpen() const { return db_ != nullptr; }
    // Where a damaged or foreign file was set aside on opening, if one was.
    const std::optional<FilePath>& setAside() const { return setAside_; }

    enum class Opening;

private:
    Opening open(const FilePath& file);

    Clock clock_;
    sqlite3* db_ = nullptr;
    std::optional<FilePath> setAside_;
};

} // namespace shareseek
