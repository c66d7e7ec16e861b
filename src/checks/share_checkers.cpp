/*
 * Dispatches share checks to the per-service descriptions. firstCheckRequest builds a kind's
 * opening request; readCheckAnswer first turns what all services share (a failure, 429, a move off
 * the origin's host, an unlisted status, JSON that is no object) into an unknown verdict, then
 * hands the rest to the service's reader. Both resolve the origin the same way, so the host test
 * compares against where the request went.
 */
#include "checks/share_checkers.h"

#include "checks/service_checkers.h"
#include "web/address.h"

#include <algorithm>
#include <array>

namespace shareseek {
namespace {

// 迅雷云盘 asks for a captcha token first: it has no checker.
constexpr std::array checkers{&baiduChecker,  &aliyunChecker, &quarkChecker,
                              &tianyiChecker, &pan123Checker, &lanzouChecker,
                              &pan115Checker, &ucChecker,     &caiyunChecker};

// A linear search of the table; nullptr for a kind with no checker.
const ServiceChecker* checkerOf(ShareKind kind) {
    for (const ServiceChecker* checker : checkers)
        if (checker->kind == kind)
            return checker;
    return nullptr;
}

// An override from origins wins, then the checker's fixed origin, then the link's host, then the
// canonical address's authority when that host is empty.
std::string originOf(const ServiceChecker& checker, const ShareLink& share,
                     const CheckOrigins& origins) {
    if (const auto found = origins.find(share.kind); found != origins.end())
        return found->second;
    if (!checker.origin.empty())
        return std::string(checker.origin);
    // The link's own host.
    return "https://" +
           (share.host.empty() ? std::string(authorityOf(share.canonical)) : share.host);
}

bool isSuccess(int status) {
    return status >= 200 && status < 300;
}

} // namespace

std::optional<CheckRequest> firstCheckRequest(const ShareLink& share, const CheckOrigins& origins) {
    const ServiceChecker* checker = checkerOf(share.kind);
    if (!checker)
        return std::nullopt;
    return checker->firstRequest(share, originOf(*checker, share, origins));
}

CheckStep readCheckAnswer(const ShareLink& share, int step, const CheckAnswer& answer,
                          const CheckOrigins& origins) {
    const ServiceChecker* checker = checkerOf(share.kind);
    if (!checker)
        return undecided("不支持检查");
    if (!answer.failure.empty())
        return undecided("网络错误：" + answer.failure);
    if (answer.httpStatus == 429)
        return undecided("请求过于频繁");
    // Hosts are compared by authority only, so a redirect to another path on the same host is
    // still read.
    const std::string origin = originOf(*checker, share, origins);
    // Moved to another host: the service asks for verification.
    if (!answer.finalAddress.empty() && authorityOf(answer.finalAddress) != authorityOf(origin))
        return undecided("要求安全验证");
    // A status the service lists as gone, such as 400 for 阿里云盘, still reaches its reader.
    if (!isSuccess(answer.httpStatus) &&
        std::ranges::find(checker->goneStatuses, answer.httpStatus) == checker->goneStatuses.end())
        return undecided("服务回答 HTTP " + std::to_string(answer.httpStatus));
    // A page service's reader gets an empty object.
    json fields = json::object();
    if (checker->answersJson) {
        // Parsed without exceptions, so malformed JSON becomes an unrecognised answer instead of
        // throwing.
        json parsed = json::parse(answer.body, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object())
            return undecided(std::string(notRecognised));
        fields = std::move(parsed);
    }
    const Reading reading{share, step, answer, fields, origin};
    CheckStep read = checker->read(reading);
    // Details are read only for alive or needs-code verdicts, and only by services that have a
    // details reader.
    if (read.verdict && checker->details &&
        (read.verdict->verdict == Verdict::alive || read.verdict->verdict == Verdict::needsCode))
        read.verdict->details = checker->details(reading);
    return read;
}

} // namespace shareseek
