/*
 * Checks share links against their services, answering from the verdict store when a verdict still
 * holds. A check reads the store under storeMutex_, takes a turn with acquire, runs ask for one or
 * two requests (the second after keepGap), and ends the turn with release, which may pause the
 * service. All pacing state, the request count and the proxy sit behind mutex_. changed_ wakes
 * every waiter whenever a turn ends. Only verdicts the service itself gave are written back to the
 * store.
 */
#include "checks/link_checker.h"

#include "text/codepage.h"
#include "web/http_exchange.h"

#include <thread>

namespace shareseek {
namespace {

using Clock = std::chrono::steady_clock;

// The answers after which a service is left alone for a while.
bool refused(const CheckVerdict& verdict) {
    // Only an unknown verdict carrying one of the two reasons readCheckAnswer gives for a 429 or a
    // move to another host pauses a service; an alive or dead verdict never does.
    return verdict.verdict == Verdict::unknown &&
           (verdict.reason == "请求过于频繁" || verdict.reason == "要求安全验证");
}

} // namespace

bool saidByTheService(const CheckVerdict& verdict) {
    // An unknown verdict counts unless its reason has the network-error prefix readCheckAnswer
    // puts on a transport failure, so a 429 or an unrecognised answer is still remembered.
    return verdict.verdict != Verdict::unknown || !verdict.reason.starts_with("网络错误：");
}

LinkChecker::LinkChecker(VerdictStore* store, CheckPace pace, HttpLimits limits,
                         CheckOrigins origins)
    : store_(store), pace_(pace), limits_(limits), origins_(std::move(origins)) {}

// Nothing when the checker was built without a store.
std::optional<FilePath> LinkChecker::storeSetAside() const {
    return store_ ? store_->setAside() : std::nullopt;
}

int LinkChecker::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

CheckVerdict LinkChecker::check(const ShareLink& share, bool askAgain) {
    if (store_ && !askAgain) {
        std::lock_guard lock(storeMutex_);
        if (std::optional<CheckVerdict> known = store_->holding(share))
            return *known;
    }
    // Tested before acquire, so an unsupported kind neither takes a turn nor waits behind other
    // checks.
    if (!firstCheckRequest(share, origins_))
        return {Verdict::unknown, "不支持检查"};
    if (!acquire(share.kind))
        return {Verdict::unknown, "暂停检查（服务要求稍后再试）"};
    bool refusedOnTheWay = false;
    const CheckVerdict verdict = ask(share, refusedOnTheWay);
    // Every successful acquire must be matched here, or inFlight never falls back and the
    // service's later checks wait forever.
    release(share.kind, refusedOnTheWay || refused(verdict));
    if (store_ && saidByTheService(verdict)) {
        std::lock_guard lock(storeMutex_);
        store_->remember(share, verdict);
    }
    return verdict;
}

// Loops because a wake-up is not a turn: after each wait the pause, the in-flight cap and the gap
// are all tested again, and a waiter returns false once another check's release pauses the
// service. With a free slot it sleeps until nextStart; at the cap it waits for a release. Example:
// gap 300 ms, two slots, two checks at once: the first starts, the second sleeps until 300 ms
// later.
bool LinkChecker::acquire(ShareKind kind) {
    std::unique_lock lock(mutex_);
    Service& service = services_[kind];
    for (;;) {
        const auto now = Clock::now();
        if (now < service.pausedUntil)
            return false;
        if (service.inFlight < pace_.inFlight && now >= service.nextStart)
            break;
        if (service.inFlight < pace_.inFlight)
            changed_.wait_until(lock, service.nextStart);
        else
            changed_.wait(lock);
    }
    ++service.inFlight;
    // Set when the turn is taken, so the gap runs between starts, not between ends.
    service.nextStart = Clock::now() + pace_.gap;
    return true;
}

// Leaves inFlight alone because the check still holds its turn, and moves nextStart on so other
// checks also keep the gap after this second request.
void LinkChecker::keepGap(ShareKind kind) {
    std::unique_lock lock(mutex_);
    Service& service = services_[kind];
    while (Clock::now() < service.nextStart)
        changed_.wait_until(lock, service.nextStart);
    service.nextStart = Clock::now() + pace_.gap;
}

void LinkChecker::release(ShareKind kind, bool pause) {
    {
        std::lock_guard lock(mutex_);
        Service& service = services_[kind];
        --service.inFlight;
        if (pause)
            service.pausedUntil = Clock::now() + pace_.pauseAfterRefusal;
    }
    // Notified after the lock is dropped; notify_all because waiters of every kind share one
    // condition variable and each must test its own service.
    changed_.notify_all();
}

// A step with a verdict and no further request ends the check; a verdict with a further request is
// held as settled while that request asks what the share holds; a request with no verdict carries
// on with nothing settled.
CheckVerdict LinkChecker::ask(const ShareLink& share, bool& refusedOnTheWay) {
    std::optional<CheckRequest> request = firstCheckRequest(share, origins_);
    // Decided already, with a further request that asks only what the share holds.
    std::optional<CheckVerdict> settled;
    // A service asks twice at most (a token, then the files).
    for (int step = 0; request && step < 2; ++step) {
        if (step > 0)
            keepGap(share.kind);
        CheckStep read = readCheckAnswer(share, step, exchange(*request), origins_);
        if (settled) {
            // The second answer replaces the settled verdict only when it agrees, bringing its
            // details; otherwise the first verdict is kept.
            if (read.verdict && read.verdict->verdict == settled->verdict)
                return std::move(*read.verdict);
            // The share's verdict holds; a refusal of the further request still pauses.
            refusedOnTheWay = read.verdict && refused(*read.verdict);
            return *settled;
        }
        if (read.verdict && !read.next)
            return std::move(*read.verdict);
        settled = std::move(read.verdict);
        request = std::move(read.next);
    }
    // Reached only when no step produced a verdict.
    return settled ? *settled : CheckVerdict{Verdict::unknown, "无法识别的回答"};
}

// Applies to exchanges that start afterwards; one already running keeps the proxy it copied.
void LinkChecker::setProxy(std::optional<std::string> proxy) {
    std::lock_guard lock(mutex_);
    pace_.proxy = std::move(proxy);
}

// The proxy is copied under the lock and the network call made without it, so a slow exchange
// blocks neither pacing nor other checks.
CheckAnswer LinkChecker::exchange(const CheckRequest& request) {
    std::optional<std::string> proxy;
    {
        std::lock_guard lock(mutex_);
        ++requests_;
        proxy = pace_.proxy;
    }
    // Method 1 for a POST, 0 for a GET.
    ExchangeParameters parameters{.address = Text(request.address),
                                  .method = request.post ? 1 : 0,
                                  .cookieText = Text(), // a check carries no engine's cookies
                                  .extraHeaders = Text(request.headers),
                                  .bodyBytes = request.body};
    if (proxy) {
        parameters.proxyAddress = Text(*proxy);
        parameters.proxyEveryHop = true;
    }
    // performExchange fills parameters.status, which is read right after.
    const Bytes body = performExchange(parameters, limits_);
    const ExchangeStatus& status = parameters.status;
    CheckAnswer answer{
        .httpStatus = status.httpStatus, .finalAddress = status.finalAddress.bytes(), .body = body};
    // An answer that arrived whole is read even with an error status (400 says "not found").
    if (!status.error.empty())
        answer.failure = status.error;
    return answer;
}

// The returned pointer aliases the checker inside Owner, so the store, which the checker only
// points at, lives until the last copy is gone. Members are destroyed in reverse order: the
// checker before the store.
std::shared_ptr<LinkChecker> makeLinkChecker(const FilePath& storeFile, CheckPace pace,
                                             HttpLimits limits, CheckOrigins origins) {
    struct Owner {
        std::unique_ptr<VerdictStore> store;
        std::optional<LinkChecker> checker;
    };
    auto owner = std::make_shared<Owner>();
    // An empty path leaves the store null, and the checker then neither reads nor remembers
    // verdicts.
    if (!storeFile.empty())
        owner->store = std::make_unique<VerdictStore>(storeFile);
    owner->checker.emplace(owner->store.get(), pace, limits, std::move(origins));
    return std::shared_ptr<LinkChecker>(owner, &*owner->checker);
}

} // namespace shareseek
