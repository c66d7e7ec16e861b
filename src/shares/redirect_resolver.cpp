/*
 * Turns a search engine's redirect address into the address it leads to, with at most one network
 * request per address not already answered. resolve() holds `mutex_` across the cache lookup, the
 * pause check, the wait for the gap and the request itself, so calls from several threads queue
 * and requests start at least `gap` apart. ask() performs the single exchange and reads either a
 * 3xx Location header or a redirect page's body. Only answers that name a target are kept; a
 * verification answer stops further requests until the pause runs out.
 */
#include "shares/redirect_resolver.h"

#include "text/ascii.h"
#include "text/codepage.h"
#include "web/address.h"
#include "web/http_exchange.h"
#include "web/redirects.h"
#include "web/response_headers.h"

#include <thread>

namespace shareseek {
namespace {

using Clock = std::chrono::steady_clock;

// The quoted text that follows `marker` in `page`, up to its closing quote.
std::optional<std::string> quotedAfter(std::string_view page, std::string_view marker) {
    // The marker is found ignoring ASCII case. Spaces and '=' after it are then skipped, so both
    // the `replace("...` and the `url='...` forms reach their opening quote.
    std::size_t at = ascii::findIgnoringCase(page, marker);
    if (at == std::string_view::npos)
        return std::nullopt;
    at += marker.size();
    while (at < page.size() && (page[at] == ' ' || page[at] == '='))
        ++at;
    if (at >= page.size() || (page[at] != '"' && page[at] != '\''))
        return std::nullopt;
    const char quote = page[at];
    const std::size_t end = page.find(quote, at + 1);
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::string(page.substr(at + 1, end - at - 1));
}

// A web address, or nothing: a redirect page can name anything.
std::optional<std::string> webAddress(std::optional<std::string> address) {
    // The check runs on the converted Text, because isWebAddress takes that form. A value that
    // passes is returned unchanged, as UTF-8.
    if (!address || !isWebAddress(utf8ToText(*address)))
        return std::nullopt;
    return address;
}

} // namespace

// The script form is tried first. The meta search starts only at the http-equiv attribute, so a
// "url=" written earlier in the page is never taken.
std::optional<std::string> redirectPageTarget(std::string_view page) {
    if (auto target = webAddress(quotedAfter(page, "window.location.replace(")))
        return target;
    // <meta http-equiv="refresh" content="0;URL='<target>'">
    const std::size_t refresh = ascii::findIgnoringCase(page, "http-equiv=\"refresh\"");
    if (refresh == std::string_view::npos)
        return std::nullopt;
    return webAddress(quotedAfter(page.substr(refresh), "url="));
}

RedirectResolver::RedirectResolver(ResolverPace pace, HttpLimits limits,
                                   std::vector<std::string> verificationSigns,
                                   std::optional<std::string> proxy)
    : pace_(pace), limits_(limits), verificationSigns_(std::move(verificationSigns)),
      proxy_(std::move(proxy)) {}

// Guarded by its own mutex, so a caller can change the proxy while resolve() holds `mutex_`
// through its wait and request. ask() reads the proxy once, when it builds each exchange.
void RedirectResolver::setProxy(std::optional<std::string> proxy) {
    std::lock_guard lock(proxyMutex_);
    proxy_ = std::move(proxy);
}

int RedirectResolver::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// A plain, case-sensitive substring test against each sign in turn.
bool RedirectResolver::isVerification(const std::string& address) const {
    for (const std::string& sign : verificationSigns_)
        if (address.find(sign) != std::string::npos)
            return true;
    return false;
}

Resolution RedirectResolver::resolve(const std::string& address) {
    std::lock_guard lock(mutex_);
    // A kept answer returns at once: no wait, no request counted, even during a verification
    // pause.
    if (const auto known = answers_.find(address); known != answers_.end())
        return known->second;
    // While paused nothing is sent. The answer reports verification with no target and is not
    // kept, so the same address is asked again once the pause ends.
    if (Clock::now() < pausedUntil_)
        return {.verification = true, .reason = "搜索引擎要求安全验证，暂停解析跳转地址"};
    // The sleep happens under the lock, so other callers wait as well. With a 1000 ms gap and the
    // last start at t, a call at t+300 ms sleeps until t+1000 ms; the new start is recorded after
    // the sleep.
    if (lastStart_)
        std::this_thread::sleep_until(*lastStart_ + pace_.gap);
    lastStart_ = Clock::now();
    ++requests_;
    Resolution answer = ask(address);
    if (answer.verification)
        pausedUntil_ = Clock::now() + pace_.pauseAfterVerification;
    else if (answer.target) // a failed request may well succeed later: only answers are kept
        answers_[address] = answer;
    return answer;
}

Resolution RedirectResolver::ask(const std::string& address) {
    // noRedirect keeps the 3xx response itself, so its Location can be read instead of the page it
    // leads to.
    ExchangeParameters exchange{.address = utf8ToText(address), .noRedirect = true};
    if (std::lock_guard lock(proxyMutex_); proxy_) {
        exchange.proxyAddress = Text(*proxy_);
        exchange.proxyEveryHop = true;
    }
    const Bytes body = performExchange(exchange, limits_);
    const ExchangeStatus& status = exchange.status;
    // A transport error string takes precedence over whatever status was recorded.
    if (!status.error.empty())
        return {.reason = "网络错误：" + status.error};
    if (isRedirectStatus(status.httpStatus)) {
        // Location is resolved against the requested address, so a relative Location still gives
        // an absolute target. The verification signs are checked before the web-address test, so a
        // redirect to the verification page reports verification rather than a target.
        const std::optional<Text> location = readResponseHeaders(exchange.rawHeaders).location;
        const std::optional<Text> target =
            location ? resolveRedirect(exchange.address, location->view()) : std::nullopt;
        const std::string targetUtf8 = target ? textToUtf8(*target) : std::string();
        if (isVerification(targetUtf8))
            return {.verification = true, .reason = "搜索引擎要求安全验证"};
        if (auto web = webAddress(targetUtf8))
            return {.target = std::move(web)};
        return {.reason = "跳转地址无法识别"};
    }
    // Only a 200 body is searched for a script or meta redirect. Any other status is reported with
    // its code.
    if (status.httpStatus == 200)
        if (auto target = redirectPageTarget(body))
            return {.target = std::move(target)};
    return {.reason = "跳转地址无法识别（HTTP " + std::to_string(status.httpStatus) + "）"};
}

} // namespace shareseek
