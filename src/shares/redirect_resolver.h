#pragma once

#include "web/http_limits.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Resolving an engine's redirect address ("http://www.baidu.com/link?url=...") to the address
// it stands for, on demand only: each costs a request to the engine, which asks for
// verification when asked too fast. One request at a time, a pause between them, every answer
// kept for the run, and after a verification answer no request for a while.
namespace shareseek {

struct ResolverPace {
    std::chrono::milliseconds gap{1000}; // between the starts of two requests
    std::chrono::milliseconds pauseAfterVerification{std::chrono::minutes(10)};
};

struct Resolution {
    std::optional<std::string> target; // the address, when the answer named one
    bool verification = false;         // the engine asked for verification (now or lately)
    std::string reason;                // why there is no target, in the user's words (UTF-8)
};

class RedirectResolver {
public:
    // `verificationSigns`: pieces of an address that say it is the engine's verification
    // page (its host, its path). `proxy` (host:port), when given, carries every request.
    RedirectResolver(ResolverPace pace, HttpLimits limits,
                     std::vector<std::string> verificationSigns,
                     std::optional<std::string> proxy = std::nullopt);

    // The target of `address`: one request, no redirect followed; a 3xx answer's Location, or
    // a 200 page's window.location.replace("...") or meta refresh. Waits its turn and the pace.
    Resolution resolve(const std::string& address);

    // The proxy for the requests from now on (none: direct).
    void setProxy(std::optional<std::string> proxy);

    // Requests sent so far (answers kept are not asked again).
    int requests() const;

private:
    Resolution ask(const std::string& address);
    bool isVerification(const std::string& address) const;

    ResolverPace pace_;
    HttpLimits limits_;
    std::vector<std::string> verificationSigns_;
    mutable std::mutex mutex_; // one request at a time
    // Apart, so that setting it never waits for a request.
    mutable std::mutex proxyMutex_;
    std::optional<std::string> proxy_;
    std::map<std::string, Resolution> answers_;
    std::optional<std::chrono::steady_clock::time_point> lastStart_;
    std::chrono::steady_clock::time_point pausedUntil_{};
    int requests_ = 0;
};

// The address a redirect page sends the browser to: window.location.replace("...") or a meta
// refresh's URL; nothing when the page names none.
std::optional<std::string> redirectPageTarget(std::string_view page);

} // namespace shareseek
