#pragma once

#include "checks/answer_reading.h"

#include <span>
#include <string>
#include <string_view>

// One short description per service: where it is asked, its first request, the statuses other
// than 2xx it is known to answer "gone" with, and the small reader of its own answer. What all
// of them share (a failure, a rate limit, a move to another host, any other status, JSON that
// is no object) is read once, before a reader sees the answer (share_checkers.cpp).
namespace shareseek {

// What a reader is given.
struct Reading {
    const ShareLink& share;
    int step; // which request of the check answered, from 0
    const CheckAnswer& answer;
    const json& fields; // the answer's JSON object; empty for a page
    const std::string& origin;
};

struct ServiceChecker {
    ShareKind kind;
    std::string_view origin; // "https://host"; empty: the link's own host
    bool answersJson;
    std::span<const int> goneStatuses;
    CheckRequest (*firstRequest)(const ShareLink& share, const std::string& origin);
    CheckStep (*read)(const Reading& reading);
    // What the answer that decided "alive" or "needs a code" says the share holds; none for a
    // service whose answers are not read that far.
    ShareDetails (*details)(const Reading& reading) = nullptr;
};

// What each service's answers say a share holds (json_details.cpp, two_step_details.cpp).
ShareDetails baiduDetails(const Reading& reading);
ShareDetails quarkDetails(const Reading& reading);
ShareDetails pan123Details(const Reading& reading);
ShareDetails aliyunDetails(const Reading& reading);
ShareDetails tianyiDetails(const Reading& reading);
ShareDetails pan115Details(const Reading& reading);

extern const ServiceChecker baiduChecker, aliyunChecker, quarkChecker, tianyiChecker, pan123Checker,
    lanzouChecker, pan115Checker, ucChecker, caiyunChecker;

inline constexpr std::string_view jsonHeaders =
    "Content-Type: application/json\r\nAccept: application/json";
inline constexpr std::string_view formHeaders =
    "Content-Type: application/x-www-form-urlencoded\r\nAccept: application/json";

} // namespace shareseek
