// The services that only have a share page: read the page's own message element, never its
// title, the share's file names or its scripts.
#include "checks/service_checkers.h"

#include "text/holds_any.h"
#include "web/address.h"

#include <array>

namespace shareseek {
namespace {

using namespace std::string_view_literals;

CheckRequest pageRequest(const ShareLink& share, const std::string& origin,
                         std::string headers = {}) {
    return {.address = origin + std::string(pathOf(share.canonical)),
            .headers = std::move(headers)};
}

// 蓝奏云: a share that is gone says so in div.off; one behind a code shows the field
// input#pwd. A page that computes a cookie first is a verification. A live share's page has
// no sign described: unknown.
constexpr ElementMark lanzouMessage{"div", "class", "off"};
constexpr ElementMark lanzouCodeField{"input", "id", "pwd"};
constexpr std::array lanzouDead{"文件取消分享了"sv, "来晚啦"sv, "不存在"sv, "文件链接失效"sv};

CheckRequest lanzouRequest(const ShareLink& share, const std::string& origin) {
    return pageRequest(share, origin);
}

CheckStep readLanzou(const Reading& r) {
    if (r.answer.body.find("var arg1='") != std::string::npos)
        return undecided("需要计算的验证");
    if (elementSays(r.answer.body, lanzouMessage, lanzouDead))
        return decided(Verdict::dead);
    if (holdsElement(r.answer.body, lanzouCodeField))
        return codeNotTried(r.share);
    return undecided(std::string(notRecognised));
}

// UC网盘: the share page as a phone asks for it; a share that is gone says so in its error
// block (div.error), one behind a code shows a password field.
constexpr ElementMark ucMessage{"div", "class", "error"};
constexpr ElementMark ucCodeField{"input", "type", "password"};
constexpr std::array ucDead{"失效"sv, "不存在"sv, "违规"sv, "删除"sv, "停止分享"sv};

CheckRequest ucRequest(const ShareLink& share, const std::string& origin) {
    return pageRequest(share, origin,
                       "User-Agent: Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) "
                       "AppleWebKit/605.1.15 (KHTML, like Gecko) Mobile/15E148");
}

CheckStep readUc(const Reading& r) {
    if (elementSays(r.answer.body, ucMessage, ucDead))
        return decided(Verdict::dead);
    if (holdsElement(r.answer.body, ucCodeField))
        return codeNotTried(r.share);
    return undecided(std::string(notRecognised));
}

} // namespace

const ServiceChecker lanzouChecker{ShareKind::lanzou, "", false, {}, lanzouRequest, readLanzou};
const ServiceChecker ucChecker{ShareKind::uc, "https://drive.uc.cn", false, {}, ucRequest, readUc};

} // namespace shareseek
