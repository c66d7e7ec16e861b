#include "web/transfer.h"

#include "text/text_ops.h"
#include "web/curl_session.h"

#include <algorithm>

namespace shareseek {
namespace {

using Clock = std::chrono::steady_clock;

// The header text as libcurl's list. libcurl cannot send an empty line inside the header
// block (it would end the block), so such lines are left out; a line with an empty value is
// written "Name;", libcurl's form for it. Empty "Accept:", "Content-Type:" and "Expect:"
// entries keep libcurl from adding lines of its own that the header text did not ask for.
CurlList headerList(const Text& headers) {
    curl_slist* list = nullptr;
    const auto append = [&](const std::string& line) {
        if (curl_slist* grown = curl_slist_append(list, line.c_str()))
            list = grown;
    };
    for (const Text& line : separate(headers, Text("\r\n"))) {
        if (line.empty())
            continue;
        const int colon = searchForward(line, Text(":"));
        if (colon > 0 && stripSpaces(innerBytes(line, colon + 1, byteCount(line))).empty())
            append(leadingBytes(line, colon - 1).bytes() + ";");
        else
            append(line.bytes());
    }
    for (const char* suppressed : {"Accept:", "Content-Type:", "Expect:"})
        append(suppressed);
    return CurlList(list);
}

// What the callbacks collect: the body (up to the cap) and the header lines of the last
// response received.
struct Collected {
    Bytes body;
    BodyLease lease;
    std::vector<std::string> headerLines;
    bool headersComplete = false;
    bool bodyCapReached = false;
    bool budgetReached = false;
    bool readEnough = false; // the reader's bytes are in
    std::size_t maxBodyBytes = 0;
    std::size_t readBodyBytes = SIZE_MAX;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Collected*>(user);
    const std::size_t bytes = size * count;
    const std::size_t wanted = std::max(transfer.readBodyBytes, transfer.body.size());
    if (wanted < transfer.maxBodyBytes && transfer.body.size() + bytes >= wanted) {
        const std::size_t taken = wanted - transfer.body.size();
        transfer.readEnough = transfer.lease.grow(taken);
        transfer.budgetReached = !transfer.readEnough;
        if (transfer.readEnough)
            transfer.body.append(data, taken);
        return 0; // ends the transfer: nothing after this would be read
    }
    const std::size_t room = transfer.maxBodyBytes - transfer.body.size();
    const std::size_t taken = std::min(bytes, room);
    if (!transfer.lease.grow(taken)) {
        // Other bodies hold the budget: this one stops where it is, as at its own cap.
        transfer.budgetReached = true;
        return 0;
    }
    transfer.body.append(data, taken);
    transfer.bodyCapReached = bytes > room;
    return bytes <= room ? bytes : 0; // 0 ends the transfer once the cap is reached
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Collected*>(user);
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.starts_with("HTTP/")) { // a new response begins: only the last one counts
        transfer.headerLines.clear();
        transfer.headersComplete = false;
    }
    if (line.empty())
        transfer.headersComplete = !transfer.headerLines.empty();
    else
        transfer.headerLines.emplace_back(line);
    return bytes;
}

// Every hop shares the exchange's limits: the total time is counted from the first hop.
void setLimits(CURL* curl, const HttpLimits& limits, Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                     std::max(1L, static_cast<long>(limits.stallTimeout.count())));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(left.count())));
}

void setRoute(CURL* curl, const Route& route) {
    curl_easy_setopt(curl, CURLOPT_URL, route.url.c_str());
    curl_easy_setopt(curl, CURLOPT_REQUEST_TARGET, route.requestTarget.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // An empty proxy also keeps libcurl from taking one from the environment.
    curl_easy_setopt(curl, CURLOPT_PROXY, route.proxy.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    // Redirects are followed by the exchange, hop by hop, never by libcurl.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
}

void setMethodAndBody(CURL* curl, int method, const Bytes& body) {
    if (method == 0)
        return;
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    if (method != 1)
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "GET");
}

void setCookieHandling(CURL* curl, bool sharedCookies) {
    if (!sharedCookies)
        return; // the caller keeps the cookies: the shared store is neither read nor written
    curl_easy_setopt(curl, CURLOPT_SHARE, sharedCookieStore());
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, ""); // switches the cookie engine on
}

ExchangeFailure failureOf(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return ExchangeFailure::none;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return ExchangeFailure::hostNotFound;
    case CURLE_COULDNT_CONNECT:
        return ExchangeFailure::refused;
    case CURLE_OPERATION_TIMEDOUT:
        return ExchangeFailure::timedOut;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return ExchangeFailure::cutShort;
    case CURLE_TOO_MANY_REDIRECTS:
        return ExchangeFailure::tooManyRedirects;
    default:
        return ExchangeFailure::other;
    }
}

// How the transfer went, from libcurl's code and what was collected.
ExchangeStatus statusOf(CURL* curl, CURLcode code, const char* reason, const Collected& collected,
                        const HttpLimits& limits) {
    ExchangeStatus status;
    long httpStatus = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpStatus);
    status.httpStatus = static_cast<int>(httpStatus);
    // Ended once the reader's bytes were in: as whole an answer as anyone will read.
    if (code == CURLE_WRITE_ERROR && collected.readEnough)
        code = CURLE_OK;
    status.failure = failureOf(code);
    status.error = code == CURLE_OK    ? std::string()
                   : reason[0] != '\0' ? std::string(reason)
                                       : std::string(curl_easy_strerror(code));
    if (collected.bodyCapReached) {
        status.failure = ExchangeFailure::bodyTooLarge;
        status.error = "the body is larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
    } else if (collected.budgetReached) {
        status.failure = ExchangeFailure::bodyTooLarge;
        status.error = "the body is larger than " + std::to_string(collected.body.size()) +
                       " bytes while the bodies held at once reach " +
                       std::to_string(bodyBudgetBytes) + " bytes";
    }
    return status;
}

} // namespace

TransferResult transfer(const HttpRequest& request, const HttpLimits& limits,
                        Clock::time_point deadline) {
    TransferResult result;
    const CurlEasy curl(curl_easy_init());
    if (!curl) {
        result.status.failure = ExchangeFailure::other;
        result.status.error = "libcurl could not start a transfer";
        return result;
    }
    char reason[CURL_ERROR_SIZE] = {};
    Collected collected{.maxBodyBytes = limits.maxBodyBytes, .readBodyBytes = limits.readBodyBytes};
    const CurlList headers = headerList(request.headers);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // many threads exchange at once
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, reason);
    setRoute(c, request.route);
    setLimits(c, limits, deadline);
    setMethodAndBody(c, request.method, request.body);
    setCookieHandling(c, request.sharedCookies);
    curl_easy_setopt(c, CURLOPT_USERAGENT, request.agent.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &collected);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &collected);

    const CURLcode code = curl_easy_perform(c);
    result.status = statusOf(c, code, reason, collected, limits);
    result.body = std::move(collected.body);
    result.bodyLease = std::move(collected.lease);
    result.headerLines = std::move(collected.headerLines);
    result.headersComplete = collected.headersComplete;
    return result;
}

} // namespace shareseek
