#pragma once

#include "text/text.h"
#include "web/body_budget.h"
#include "web/http_exchange.h"
#include "web/http_limits.h"
#include "web/route.h"

#include <chrono>
#include <string>
#include <vector>

// One request and its response on a connection of its own: one hop of an exchange.
namespace shareseek {

// One request as a value: where it goes and all it says.
struct HttpRequest {
    Route route;
    // 1 sends "POST", any other value "GET"; the body is sent whenever it is not 0.
    int method = 0;
    Bytes body;
    // The header lines, separated by "\r\n".
    Text headers;
    Text agent;
    // Read and write the process-wide cookie store (false: the caller keeps its cookies).
    bool sharedCookies = true;
};

// What came back: the body up to the cap (its own, or the process-wide budget's), the header
// lines of the last response received, and how it went (status, libcurl's reason, the
// failure's kind).
struct TransferResult {
    Bytes body;
    // The body's share of the process-wide budget: held as long as this or a copy is kept.
    BodyLease bodyLease;
    std::vector<std::string> headerLines;
    bool headersComplete = false;
    ExchangeStatus status;
};

// Sends `request` and reads its response within `limits`, by `deadline` at the latest. A
// failed send or read is no error of the caller: the body is whatever arrived.
TransferResult transfer(const HttpRequest& request, const HttpLimits& limits,
                        std::chrono::steady_clock::time_point deadline);

} // namespace shareseek
