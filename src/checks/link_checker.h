#pragma once

#include "checks/share_checkers.h"
#include "checks/verdict_store.h"
#include "web/http_limits.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// Checking share links against their services at a pace they tolerate: per service at most a
// few requests in flight and a gap between the starts of any two of its requests (a check's
// second request too); a rate limit or a verification
// answer pauses that service for a while. Verdicts that still hold are answered from the store
// without asking. Any thread may check; each check waits for its turn.
namespace shareseek {

struct CheckPace {
    int inFlight = 2; // per service
    std::chrono::milliseconds gap{300};
    std::chrono::milliseconds pauseAfterRefusal{std::chrono::minutes(5)};
    // Every request through this proxy ("host:port" or "socks5h://host:port"), when set.
    std::optional<std::string> proxy;
};

// Whether the service itself said it: a failure on the way tells nothing of the share and is
// not remembered.
bool saidByTheService(const CheckVerdict& verdict);

class LinkChecker {
public:
    // `store` may be null (nothing remembered). `origins` points services elsewhere (tests).
    LinkChecker(VerdictStore* store, CheckPace pace, HttpLimits limits, CheckOrigins origins = {});

    // With `askAgain` the service is asked even when a verdict on the share still holds.
    // Only what a service said is remembered: a failure on the way (the network, the proxy, a
    // time-out) is given but not kept.
    CheckVerdict check(const ShareLink& share, bool askAgain = false);

    // Requests sent so far.
    int requests() const;
    // Where a damaged verdict file was set aside when the store opened, if one was.
    std::optional<FilePath> storeSetAside() const;
    // Every request from now on through `proxy` (none: directly).
    void setProxy(std::optional<std::string> proxy);

private:
    struct Service {
        int inFlight = 0;
        std::chrono::steady_clock::time_point nextStart{};
        std::chrono::steady_clock::time_point pausedUntil{};
    };
    // `refusedOnTheWay` is set when a request after the verdict was refused.
    CheckVerdict ask(const ShareLink& share, bool& refusedOnTheWay);
    CheckAnswer exchange(const CheckRequest& request);
    // Waits for a turn of `kind`'s service; false when it is paused.
    bool acquire(ShareKind kind);
    // Within a turn, waits until a further request to the service keeps the gap.
    void keepGap(ShareKind kind);
    // Ends a turn; with `pause` the service is left alone for a while.
    void release(ShareKind kind, bool pause);

    VerdictStore* store_;
    CheckPace pace_;
    HttpLimits limits_;
    CheckOrigins origins_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<ShareKind, Service> services_;
    std::mutex storeMutex_; // one connection, used by one thread at a time
    int requests_ = 0;
};

// A checker that remembers its verdicts in `storeFile` (nothing remembered when it is empty),
// the store living as long as the checker: threads that still check may hold it longest.
std::shared_ptr<LinkChecker> makeLinkChecker(const FilePath& storeFile, CheckPace pace,
                                             HttpLimits limits, CheckOrigins origins = {});

} // namespace shareseek
