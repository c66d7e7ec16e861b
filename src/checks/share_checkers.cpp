#include "checks/share_checkers.h"

#include "text/holds_any.h"
#include "web/address.h"

#include <nlohmann/json.hpp>

#include <array>
#include <span>
#include <string_view>

namespace shareseek {
namespace {

using nlohmann::json;
using namespace std::string_view_literals;

// Texts of a service's share page and what each says; the first list that has one wins, in
// the order unknown, dead, needs a code, alive.
struct PageSigns {
    std::span<const std::string_view> unknown, dead, needsCode, alive;
};

// What each kind's answers mean, as the services' public descriptions give them. Where they
// describe no sign of a live share (lanzou, UC), a page with none of the others is unknown.
constexpr std::array baiduDead{"分享的文件已经被取消了"sv, "分享的文件已经被删除了"sv,
                               "分享已过期"sv, "此链接分享内容可能因为涉及侵权"sv,
                               "链接错误没找到文件"sv};
constexpr std::array baiduNeedsCode{"请输入提取码"sv, "提取文件"sv};
constexpr std::array baiduAlive{"过期时间"sv};
constexpr std::array lanzouUnknown{"var arg1='"sv};
constexpr std::array lanzouDead{"文件取消分享了"sv, "来晚啦"sv, "不存在"sv, "文件链接失效"sv};
constexpr std::array lanzouNeedsCode{"输入密码"sv, "id=\"pwd\""sv};
constexpr std::array ucDead{"失效"sv, "不存在"sv, "违规"sv, "删除"sv, "停止分享"sv};
constexpr std::array ucNeedsCode{"请输入提取码"sv};
constexpr std::array<std::string_view, 0> none{};

CheckVerdict unknown(std::string reason) {
    return {Verdict::unknown, std::move(reason)};
}
CheckStep decided(Verdict verdict) {
    return {CheckVerdict{verdict, {}}, std::nullopt};
}
CheckStep undecided(std::string reason) {
    return {unknown(std::move(reason)), std::nullopt};
}

CheckStep readPage(const CheckAnswer& answer, const PageSigns& signs) {
    if (holdsAny(answer.body, signs.unknown))
        return undecided("需要计算的验证");
    if (holdsAny(answer.body, signs.dead))
        return decided(Verdict::dead);
    if (holdsAny(answer.body, signs.needsCode))
        return decided(Verdict::needsCode);
    if (holdsAny(answer.body, signs.alive))
        return decided(Verdict::alive);
    return undecided("无法识别的回答");
}

// The JSON of an answer that should be JSON; nothing for anything else (an HTML page).
std::optional<json> jsonOf(const CheckAnswer& answer) {
    json parsed = json::parse(answer.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    return parsed;
}

std::string textAt(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

long long numberAt(const json& object, const char* key, long long otherwise) {
    const auto found = object.find(key);
    if (found == object.end())
        return otherwise;
    if (found->is_number_integer())
        return found->get<long long>();
    if (found->is_string()) { // some interfaces write numbers as text
        try {
            return std::stoll(found->get<std::string>());
        } catch (...) {
        }
    }
    return otherwise;
}

// True only for a JSON true under `key`: a service may write anything there.
bool flagAt(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

const json& member(const json& object, const char* key) {
    static const json empty = json::object();
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? *found : empty;
}

bool nonEmptyList(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_array() && !found->empty();
}

CheckStep readAliyun(const json& answer) {
    const std::string code = textAt(answer, "code");
    if (code == "NotFound.ShareLink" || code == "ShareLink.Cancelled" ||
        code == "ShareLink.Forbidden")
        return decided(Verdict::dead);
    if (flagAt(answer, "has_pwd"))
        return decided(Verdict::needsCode);
    if (const auto files = answer.find("file_infos"); files != answer.end() && files->is_array())
        return decided(files->empty() ? Verdict::dead : Verdict::alive);
    return undecided("无法识别的回答");
}

CheckStep readTianyi(const json& answer) {
    if (numberAt(answer, "needAccessCode", 0) == 1)
        return decided(Verdict::needsCode);
    const std::string code = textAt(answer, "res_code");
    for (const char* dead : {"ShareInfoNotFound", "ShareNotFound", "FileNotFound",
                             "ShareExpiredError", "ShareAuditNotPass"})
        if (code == dead || textAt(answer, "res_message") == dead)
            return decided(Verdict::dead);
    if (numberAt(answer, "res_code", -1) == 0 && answer.contains("shareId"))
        return decided(Verdict::alive);
    return undecided("无法识别的回答");
}

CheckStep readPan123(const json& answer) {
    if (textAt(answer, "message").find("分享页面不存在") != std::string::npos)
        return decided(Verdict::dead);
    if (numberAt(answer, "code", -1) != 0)
        return undecided("无法识别的回答");
    return decided(flagAt(member(answer, "data"), "HasPwd") ? Verdict::needsCode : Verdict::alive);
}

CheckStep read115(const json& answer) {
    if (flagAt(answer, "state"))
        return decided(Verdict::alive);
    const std::string error = textAt(answer, "error");
    if (error.find("访问码") != std::string::npos)
        return decided(Verdict::needsCode);
    if (error.find("链接") != std::string::npos || error.find("分享已取消") != std::string::npos)
        return decided(Verdict::dead);
    return undecided("无法识别的回答");
}

CheckStep readCaiyun(const json& answer) {
    if (numberAt(answer, "code", -1) != 0)
        return undecided("无法识别的回答");
    return decided(textAt(member(answer, "data"), "isPasswd") == "1" ? Verdict::needsCode
                                                                     : Verdict::alive);
}

std::string originOf(ShareKind kind, const CheckOrigins& origins, std::string_view otherwise) {
    const auto found = origins.find(kind);
    return found != origins.end() ? found->second : std::string(otherwise);
}

// The quark interface asks twice: a token for the code, then the share's files.
CheckStep readQuark(const ShareLink& share, int step, const json& answer,
                    const CheckOrigins& origins) {
    const long long code = numberAt(answer, "code", -1);
    if (step == 0) {
        if (textAt(answer, "message").find("需要提取码") != std::string::npos || code == 41008)
            return decided(Verdict::needsCode);
        if (code == 41004 || code == 41010 || code == 41011)
            return decided(Verdict::dead);
        const std::string token = textAt(member(answer, "data"), "stoken");
        if (code != 0 || token.empty())
            return undecided("无法识别的回答");
        return {std::nullopt,
                CheckRequest{.address = originOf(share.kind, origins, "https://drive-h.quark.cn") +
                                        "/1/clouddrive/share/sharepage/detail?pwd_id=" + share.id +
                                        "&stoken=" + token}};
    }
    if (code != 0)
        return undecided("无法识别的回答");
    return decided(nonEmptyList(member(answer, "data"), "list") ? Verdict::alive : Verdict::dead);
}

} // namespace

std::optional<CheckRequest> firstCheckRequest(const ShareLink& share, const CheckOrigins& origins) {
    const auto at = [&](std::string_view otherwise) {
        return originOf(share.kind, origins, otherwise);
    };
    const std::string json = "Content-Type: application/json\r\nAccept: application/json";
    switch (share.kind) {
    case ShareKind::baidu:
        return CheckRequest{.address = at("https://pan.baidu.com") + "/s/1" + share.id};
    case ShareKind::aliyun:
        return CheckRequest{.address =
                                at("https://api.aliyundrive.com") +
                                "/adrive/v3/share_link/get_share_by_anonymous?share_id=" + share.id,
                            .post = true,
                            .body = "{\"share_id\":\"" + share.id + "\"}",
                            .headers = json};
    case ShareKind::quark:
        return CheckRequest{
            .address = at("https://drive-h.quark.cn") + "/1/clouddrive/share/sharepage/token",
            .post = true,
            .body = "{\"pwd_id\":\"" + share.id + "\",\"passcode\":\"" + share.code + "\"}",
            .headers = json};
    case ShareKind::tianyi:
        return CheckRequest{.address =
                                at("https://cloud.189.cn") +
                                "/api/open/share/getShareInfoByCodeV2.action?shareCode=" + share.id,
                            .headers = "Accept: application/json"};
    case ShareKind::pan123:
        return CheckRequest{.address = at("https://www.123pan.com") +
                                       "/api/share/info?shareKey=" + share.id};
    case ShareKind::lanzou: { // its many hosts each serve their own links
        const std::size_t path = share.canonical.find('/', share.canonical.find("://") + 3);
        const std::string host = share.canonical.substr(0, path);
        return CheckRequest{.address = at(host) + share.canonical.substr(host.size())};
    }
    case ShareKind::pan115:
        return CheckRequest{.address = at("https://webapi.115.com") +
                                       "/share/snap?share_code=" + share.id +
                                       "&receive_code=" + share.code + "&offset=0&limit=20&cid="};
    case ShareKind::uc:
        return CheckRequest{.address = at("https://drive.uc.cn") + "/s/" + share.id};
    case ShareKind::caiyun:
        return CheckRequest{.address = at("https://caiyun.139.com") + "/stapi/custom/outlink/brief",
                            .post = true,
                            .body = "linkId=" + share.id,
                            .headers = "Content-Type: application/x-www-form-urlencoded"};
    case ShareKind::xunlei: // asks for a captcha token first: not checked
        return std::nullopt;
    }
    return std::nullopt;
}

CheckStep readCheckAnswer(const ShareLink& share, int step, const CheckAnswer& answer,
                          const CheckOrigins& origins) {
    if (!answer.failure.empty())
        return undecided("网络错误：" + answer.failure);
    if (answer.httpStatus == 429)
        return undecided("请求过于频繁");
    const bool isPage = share.kind == ShareKind::baidu || share.kind == ShareKind::lanzou ||
                        share.kind == ShareKind::uc;
    if (isPage) {
        if (share.kind == ShareKind::baidu) {
            if (answer.finalAddress.find("/error/404.html") != std::string::npos)
                return decided(Verdict::dead);
            // Moved to another host: the service asks for verification.
            const std::optional<CheckRequest> asked = firstCheckRequest(share, origins);
            if (asked && !answer.finalAddress.empty() &&
                authorityOf(answer.finalAddress) != authorityOf(asked->address))
                return undecided("要求安全验证");
            return readPage(answer, {none, baiduDead, baiduNeedsCode, baiduAlive});
        }
        if (share.kind == ShareKind::lanzou)
            return readPage(answer, {lanzouUnknown, lanzouDead, lanzouNeedsCode, none});
        return readPage(answer, {none, ucDead, ucNeedsCode, none});
    }
    const std::optional<json> parsed = jsonOf(answer);
    if (!parsed)
        return undecided("无法识别的回答");
    switch (share.kind) {
    case ShareKind::aliyun:
        return readAliyun(*parsed);
    case ShareKind::quark:
        return readQuark(share, step, *parsed, origins);
    case ShareKind::tianyi:
        return readTianyi(*parsed);
    case ShareKind::pan123:
        return readPan123(*parsed);
    case ShareKind::pan115:
        return read115(*parsed);
    case ShareKind::caiyun:
        return readCaiyun(*parsed);
    default:
        return undecided("不支持检查");
    }
}

} // namespace shareseek
