#pragma once

#include "checks/share_details.h"

#include <string>

// Whether a share is still there, as its service answered.
namespace shareseek {

enum class Verdict {
    alive,
    dead,      // cancelled, deleted, expired, banned, not found
    needsCode, // the code is missing or wrong
    unknown,   // the network, a rate limit, a verification page, an answer not recognised
};

struct CheckVerdict {
    Verdict verdict = Verdict::unknown;
    // Why (UTF-8, in the user's words): for unknown always ("网络错误：…", "不支持检查"); for
    // needs a code when the row's own code was refused ("提取码不对") or could not be tried;
    // else empty.
    std::string reason;
    // What the share holds, where the answer that decided said it.
    ShareDetails details;

    bool operator==(const CheckVerdict&) const = default;
};

} // namespace shareseek
