#include "web/http_exchange.h"

#include "text/text_ops.h"
#include "web/address.h"
#include "web/cookies.h"
#include "web/curl_session.h"
#include "web/redirects.h"
#include "web/request_headers.h"
#include "web/response_headers.h"
#include "web/route.h"
#include "web/transfer.h"

#include <chrono>
#include <string>

// The exchange: its first request, then one hop after another while the answer moves it.
namespace shareseek {
namespace {

// Reads what the final response's headers say into the exchange's out parameters.
void takeResponseHeaders(ExchangeParameters& exchange, const TransferResult& transfer) {
    exchange.rawHeaders = transfer.headersComplete ? rawHeaderText(transfer.headerLines)
                                                   : spaceRun(rawHeaderCapacity);
    ResponseHeaderFacts facts = readResponseHeaders(exchange.rawHeaders);
    if (facts.location)
        exchange.redirectTarget = *facts.location;
    exchange.receivedCookies = facts.receivedCookies;
    if (exchange.cookieText)
        mergeCookies(*exchange.cookieText, exchange.receivedCookies);
    if (exchange.redirectTarget.empty())
        exchange.redirectTarget = exchange.rawHeaders;
}

// Where the response just received sends the request next, if anywhere.
std::optional<Text> nextHop(const ExchangeParameters& exchange, const TransferResult& transfer,
                            const Text& address) {
    if (exchange.noRedirect || !isRedirectStatus(transfer.status.httpStatus))
        return std::nullopt;
    const std::optional<std::string> location = locationHeader(transfer.headerLines);
    return location ? resolveRedirect(address, *location) : std::nullopt;
}

// The request of one hop: the same agent, body and caller's header lines on every hop, each
// completed for the hop's own address.
struct HopRequests {
    const ExchangeParameters& exchange;
    Text agent;
    Text callerHeaders;
    Text firstHost;

    // Each hop's Referer names its own address; the caller's Cookie line was meant for the
    // first host, so a hop to another host goes without it.
    Text headersFor(const Text& address) const {
        const bool sameHost = hostOf(address) == firstHost;
        return completeHeaders(callerHeaders, address,
                               sameHost ? exchange.cookieText.value_or(Text()) : Text());
    }
    HttpRequest to(const Text& address, Route route, int method) const {
        return {.route = std::move(route),
                .method = method,
                .body = exchange.bodyBytes,
                .headers = headersFor(address),
                .agent = agent,
                .sharedCookies = !exchange.cookieText.has_value()};
    }
};

} // namespace

Bytes performExchange(ExchangeParameters& exchange, const HttpLimits& limits) {
    ensureCurlInitialised();
    exchange.status = ExchangeStatus{.finalAddress = exchange.address};
    std::optional<Route> route =
        routeFor(exchange.address, exchange.proxyAddress, exchange.proxyEveryHop);
    if (!route) {
        // No connection could be opened: nothing else of the exchange is touched.
        exchange.status.failure = ExchangeFailure::noAddress;
        exchange.status.error = "the address names no host a connection can be opened to";
        return Bytes();
    }
    const HopRequests hops{exchange, chooseUserAgent(exchange.extraHeaders), exchange.extraHeaders,
                           hostOf(exchange.address)};
    exchange.extraHeaders = hops.headersFor(exchange.address);
    if (exchange.method != 0 && exchange.bodyBytes.empty())
        exchange.bodyBytes = toBytes(exchange.formText);

    // Every hop shares the exchange's limits: the total time is counted from the first hop.
    const auto deadline = std::chrono::steady_clock::now() + limits.totalTimeout;
    Text address = exchange.address;
    int method = exchange.method;
    TransferResult last;
    for (;;) {
        last = transfer(hops.to(address, std::move(*route), method), limits, deadline);
        const int redirects = exchange.status.redirects;
        exchange.status = last.status;
        exchange.status.redirects = redirects;
        exchange.status.finalAddress = address;
        if (!exchange.status.error.empty())
            break;
        const std::optional<Text> next = nextHop(exchange, last, address);
        route =
            next ? routeFor(*next, exchange.proxyAddress, exchange.proxyEveryHop) : std::nullopt;
        if (!route)
            break;
        if (exchange.status.redirects == limits.maxRedirects) {
            exchange.status.failure = ExchangeFailure::tooManyRedirects;
            exchange.status.error =
                "more than " + std::to_string(limits.maxRedirects) + " redirects";
            break;
        }
        ++exchange.status.redirects;
        if (redirectDropsBody(exchange.status.httpStatus, method))
            method = 0;
        address = *next;
    }

    takeResponseHeaders(exchange, last);
    exchange.bodyLease = std::move(last.bodyLease);
    return std::move(last.body);
}

Bytes fetch(const Text& address, const HttpLimits& limits) {
    // Named once: g++ 12 under ThreadSanitizer warned wrongly of a temporary empty optional.
    static const std::optional<Text> noProxy;
    return fetchWithStatus(address, limits, noProxy).body;
}

FetchResult fetchWithStatus(const Text& address, const HttpLimits& limits,
                            const std::optional<Text>& proxyAddress, bool proxyEveryHop,
                            const Text& extraHeaders) {
    ExchangeParameters exchange;
    exchange.address = address;
    exchange.extraHeaders = extraHeaders;
    exchange.proxyAddress = proxyAddress;
    exchange.proxyEveryHop = proxyEveryHop;
    FetchResult result;
    result.body = performExchange(exchange, limits);
    result.status = std::move(exchange.status);
    result.bodyLease = std::move(exchange.bodyLease);
    result.receivedCookies = std::move(exchange.receivedCookies);
    return result;
}

} // namespace shareseek
