// Every checker's reading of an arbitrary answer (any status, moved anywhere, any body): no
// crash, a reason beside every unknown, and "dead" only from an answer that holds one of that
// service's own signs of a share gone, with a status the service uses for it, on the host
// asked. The input: a byte choosing the status, a byte choosing where the answer ended, then
// the body.
#include "checks/share_checkers.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

using namespace shareseek;

namespace {

struct Service {
    const char* link;
    std::vector<std::string_view> deadSigns; // none: this service is never called dead
    int goneStatus = 0;                      // a status other than 2xx it says "gone" with
};

const Service services[] = {
    {"https://pan.baidu.com/s/1AbCdEf", {"-7", "-8", "105"}},
    {"https://www.alipan.com/s/hN7sK2m",
     {"NotFound.ShareLink", "ShareLink.Cancelled", "ShareLink.Forbidden", "file_infos"},
     400},
    {"https://pan.quark.cn/s/3f9a1c2b", {"41004", "41010", "41011", "list"}},
    {"https://cloud.189.cn/t/ZbQvAfU7",
     {"ShareInfoNotFound", "ShareNotFound", "FileNotFound", "ShareExpiredError",
      "ShareAuditNotPass"}},
    {"https://www.123pan.com/s/abcd-Ef", {"分享页面不存在"}},
    {"https://www.lanzoui.com/iAbc12345", {"off"}},
    {"https://115.com/s/sw3abcd1234", {"share_state", "分享已", "链接已", "链接不存在"}},
    {"https://drive.uc.cn/s/1a2b3c4d", {"error"}},
    {"https://caiyun.139.com/w/i/0F5CJabc", {}},
};

constexpr std::array statuses{200, 204, 301, 400, 403, 404, 429, 500, 502, 503};

// The body as its reader sees it: JSON written out again (escapes undone), else as it came.
std::string readable(const std::string& body) {
    const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded())
        return body;
    return parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool holdsAnyOf(const std::string& text, const std::vector<std::string_view>& signs) {
    for (const std::string_view sign : signs)
        if (text.find(sign) != std::string::npos)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int status = statuses[data[0] % statuses.size()];
    const int moved = data[1] % 3;
    const std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string seen = readable(body);
    for (const Service& service : services) {
        for (const char* code : {"", "ab12"}) {
            ShareLink share = *recogniseShareLink(service.link);
            share.code = code;
            const std::string asked = firstCheckRequest(share)->address;
            const std::string finalAddress = moved == 0   ? std::string()
                                             : moved == 1 ? asked
                                                          : "https://wappass.baidu.com/x";
            for (const int step : {0, 1}) {
                const CheckStep read = readCheckAnswer(
                    share, step,
                    {.httpStatus = status, .finalAddress = finalAddress, .body = body});
                if (!read.verdict)
                    continue;
                const CheckVerdict& verdict = *read.verdict;
                if (verdict.verdict == Verdict::unknown && verdict.reason.empty())
                    std::abort(); // an unknown without its reason
                if ((verdict.verdict == Verdict::alive || verdict.verdict == Verdict::dead) &&
                    !verdict.reason.empty())
                    std::abort(); // a reason beside a settled verdict
                if (verdict.verdict != Verdict::dead)
                    continue;
                const bool statusSays =
                    (status >= 200 && status < 300) || status == service.goneStatus;
                if (!statusSays || moved == 2 || !holdsAnyOf(seen, service.deadSigns))
                    std::abort(); // "dead" from an answer its service does not mean so
            }
        }
    }
    return 0;
}
