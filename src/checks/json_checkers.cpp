// The services asked once, through an interface that answers JSON.
#include "checks/service_checkers.h"

#include "text/holds_any.h"
#include "text/percent_encoding.h"

#include <array>

namespace shareseek {
namespace {

using namespace std::string_view_literals;

std::string encoded(std::string_view value) {
    return percentEncodeQueryValue(value);
}

// 阿里云盘: the anonymous share interface. It answers a share that is gone with 400 and a
// code naming why; `has_pwd` for one behind a code (the code itself is asked elsewhere).
constexpr std::array aliyunGone{400};
constexpr std::array aliyunDead{"NotFound.ShareLink"sv, "ShareLink.Cancelled"sv,
                                "ShareLink.Forbidden"sv};

CheckRequest aliyunRequest(const ShareLink& share, const std::string& origin) {
    return {.address = origin +
                       "/adrive/v3/share_link/get_share_by_anonymous?share_id=" + encoded(share.id),
            .post = true,
            .body = "{\"share_id\":" + jsonString(share.id) + "}",
            .headers = std::string(jsonHeaders)};
}

CheckStep readAliyun(const Reading& r) {
    const std::string code = textAt(r.fields, "code");
    for (const std::string_view dead : aliyunDead)
        if (code == dead)
            return decided(Verdict::dead);
    if (r.answer.httpStatus != 200) // a 400 that names nothing known
        return undecided(std::string(notRecognised));
    if (flagAt(r.fields, "has_pwd"))
        return codeNotTried(r.share);
    if (const json* files = listAt(r.fields, "file_infos"))
        return decided(files->empty() ? Verdict::dead : Verdict::alive);
    return undecided(std::string(notRecognised));
}

// 天翼云盘: the V2 share information, asked for JSON.
constexpr std::array tianyiDead{"ShareInfoNotFound"sv, "ShareNotFound"sv, "FileNotFound"sv,
                                "ShareExpiredError"sv, "ShareAuditNotPass"sv};

CheckRequest tianyiRequest(const ShareLink& share, const std::string& origin) {
    return {.address = origin +
                       "/api/open/share/getShareInfoByCodeV2.action?shareCode=" + encoded(share.id),
            .headers = "Accept: application/json"};
}

CheckStep readTianyi(const Reading& r) {
    if (numberAt(r.fields, "needAccessCode", 0) == 1)
        return codeNotTried(r.share);
    const std::string code = textAt(r.fields, "res_code");
    const std::string message = textAt(r.fields, "res_message");
    for (const std::string_view dead : tianyiDead)
        if (code == dead || message == dead)
            return decided(Verdict::dead);
    if (numberAt(r.fields, "res_code", -1) == 0 && r.fields.contains("shareId"))
        return decided(Verdict::alive);
    return undecided(std::string(notRecognised));
}

// 115: the share's snapshot, the code sent as receive_code. A share that expired still lists
// its files: its state says so first.
constexpr std::array pan115Dead{"分享已取消"sv, "分享已过期"sv, "分享已删除"sv,
                                "链接已过期"sv, "链接已失效"sv, "链接不存在"sv};
constexpr std::array pan115Code{"访问码"sv, "提取码"sv};

CheckRequest pan115Request(const ShareLink& share, const std::string& origin) {
    return {.address = origin + "/share/snap?share_code=" + encoded(share.id) +
                       "&receive_code=" + encoded(share.code) + "&offset=0&limit=20&cid=",
            .headers = "Accept: application/json"};
}

CheckStep read115(const Reading& r) {
    if (flagAt(r.fields, "state")) {
        const json& info = member(member(r.fields, "data"), "shareinfo");
        const long long state = numberAt(info, "share_state", 1); // not said: the state holds
        return decided(state == 1 ? Verdict::alive : Verdict::dead);
    }
    const std::string error = textAt(r.fields, "error");
    if (holdsAny(error, pan115Code))
        return codeRefused(r.share);
    if (holdsAny(error, pan115Dead))
        return decided(Verdict::dead);
    return undecided(std::string(notRecognised));
}

// 移动云盘: the outlink brief, asked with a form.
CheckRequest caiyunRequest(const ShareLink& share, const std::string& origin) {
    return {.address = origin + "/stapi/custom/outlink/brief",
            .post = true,
            .body = "linkId=" + encoded(share.id),
            .headers = std::string(formHeaders)};
}

CheckStep readCaiyun(const Reading& r) {
    if (numberAt(r.fields, "code", -1) != 0)
        return undecided(std::string(notRecognised));
    if (textAt(member(r.fields, "data"), "isPasswd") == "1")
        return codeNotTried(r.share);
    return decided(Verdict::alive);
}

} // namespace

const ServiceChecker aliyunChecker{
    ShareKind::aliyun, "https://api.aliyundrive.com", true, aliyunGone, aliyunRequest, readAliyun,
    aliyunDetails};
const ServiceChecker tianyiChecker{
    ShareKind::tianyi, "https://cloud.189.cn", true, {}, tianyiRequest, readTianyi, tianyiDetails};
const ServiceChecker pan115Checker{
    ShareKind::pan115, "https://webapi.115.com", true, {}, pan115Request, read115, pan115Details};
const ServiceChecker caiyunChecker{
    ShareKind::caiyun, "https://caiyun.139.com", true, {}, caiyunRequest, readCaiyun};

} // namespace shareseek
