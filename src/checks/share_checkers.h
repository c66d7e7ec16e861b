#pragma once

#include "checks/verdict.h"
#include "shares/share_link.h"

#include <map>
#include <optional>
#include <string>

// Asking a share's service whether the share is still there: for each kind, the request
// (its page or its interface) and what each answer means, as data plus a small reader. An
// answer not recognised is unknown, never dead.
namespace shareseek {

struct CheckRequest {
    std::string address;
    bool post = false;
    std::string body;
    std::string headers; // "\r\n"-separated lines
};

// What came back; `failure` set when no answer arrived (the network, a time-out, the cap).
struct CheckAnswer {
    int httpStatus = 0;
    std::string finalAddress; // after redirects
    std::string body;
    std::string failure;
};

// One step of a check: a verdict, or the next request to make (a service that asks twice).
// Both: the share is decided, and the next request asks only what it holds; that answer's
// verdict (with its details) stands instead only when it is the same.
struct CheckStep {
    std::optional<CheckVerdict> verdict;
    std::optional<CheckRequest> next;
};

// Where each service is asked: "https://host" by default; tests point one at loopback.
using CheckOrigins = std::map<ShareKind, std::string>;

// The first request for `share`; nothing for a service without a checker ("不支持检查").
std::optional<CheckRequest> firstCheckRequest(const ShareLink& share,
                                              const CheckOrigins& origins = {});

// What `answer` (to the request of `step`, counted from 0) says of `share`.
CheckStep readCheckAnswer(const ShareLink& share, int step, const CheckAnswer& answer,
                          const CheckOrigins& origins = {});

} // namespace shareseek
