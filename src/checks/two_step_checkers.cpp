// The services a check may ask twice: once for the share (or to try its code), then for its
// files. Every request of a check waits for its service's pace (link_checker.cpp).
#include "checks/service_checkers.h"

#include "text/percent_encoding.h"

#include <climits>

namespace shareseek {
namespace {

std::string encoded(std::string_view value) {
    return percentEncodeQueryValue(value);
}

// 百度网盘: without a code, the share's file list at once; with one, the code is tried first
// and the answer's randsk goes with the list request as the BDCLND cookie. The share id of
// these requests is the link's without its leading "1", as the link is recognised.
std::string baiduList(const ShareLink& share, const std::string& origin) {
    return origin + "/share/list?web=1&page=1&num=100&shorturl=" + encoded(share.id) + "&root=1";
}

CheckRequest baiduRequest(const ShareLink& share, const std::string& origin) {
    if (share.code.empty())
        return {.address = baiduList(share, origin), .headers = "Accept: application/json"};
    return {.address = origin + "/share/verify?surl=" + encoded(share.id),
            .post = true,
            .body = "pwd=" + encoded(share.code) + "&vcode=&vcode_str=",
            .headers = std::string(formHeaders)};
}

CheckStep readBaidu(const Reading& r) {
    switch (numberAt(r.fields, "errno", LLONG_MIN)) {
    case 0:
        break;
    case -9:  // the code is wrong
    case -12: // a code is needed
        return codeRefused(r.share);
    case -7:
    case -8:
    case 105:
        return decided(Verdict::dead);
    case -62:
        return undecided("请求过于频繁");
    default:
        return undecided(std::string(notRecognised));
    }
    if (r.step == 0 && !r.share.code.empty()) { // the code was right
        const std::string key = textAt(r.fields, "randsk");
        if (key.empty())
            return undecided(std::string(notRecognised));
        return askNext({.address = baiduList(r.share, r.origin),
                        .headers = "Accept: application/json\r\nCookie: BDCLND=" +
                                   percentEncodeForRequest(key)});
    }
    return listAt(r.fields, "list") ? decided(Verdict::alive)
                                    : undecided(std::string(notRecognised));
}

// 夸克网盘: a token for the share and its code, then the share's files with that token.
CheckRequest quarkRequest(const ShareLink& share, const std::string& origin) {
    return {.address = origin + "/1/clouddrive/share/sharepage/token",
            .post = true,
            .body = "{\"pwd_id\":" + jsonString(share.id) +
                    ",\"passcode\":" + jsonString(share.code) + "}",
            .headers = std::string(jsonHeaders)};
}

CheckStep readQuark(const Reading& r) {
    const long long code = numberAt(r.fields, "code", -1);
    if (r.step == 0) {
        if (textAt(r.fields, "message").find("需要提取码") != std::string::npos || code == 41008)
            return codeRefused(r.share);
        if (code == 41004 || code == 41010 || code == 41011)
            return decided(Verdict::dead);
        const std::string token = textAt(member(r.fields, "data"), "stoken");
        if (code != 0 || token.empty())
            return undecided(std::string(notRecognised));
        // The token holds '+', '/' and '=': sent as they are, a server reads a space.
        return askNext({.address = r.origin + "/1/clouddrive/share/sharepage/detail?pwd_id=" +
                                   encoded(r.share.id) + "&stoken=" + encoded(token) +
                                   "&pdir_fid=0&_page=1&_size=50",
                        .headers = "Accept: application/json"});
    }
    const json* files = listAt(member(r.fields, "data"), "list");
    if (code != 0 || !files)
        return undecided(std::string(notRecognised));
    return decided(files->empty() ? Verdict::dead : Verdict::alive);
}

// 123云盘: the share's information, then its files with the row's code (empty for a share
// without one, which is alive already: its files only say what it holds).
CheckRequest pan123Request(const ShareLink& share, const std::string& origin) {
    return {.address = origin + "/api/share/info?shareKey=" + encoded(share.id),
            .headers = "Accept: application/json"};
}

CheckRequest pan123Files(const ShareLink& share, const std::string& origin, std::string_view code) {
    return {.address = origin +
                       "/api/share/get?limit=100&next=1&orderBy=file_name&"
                       "orderDirection=asc&shareKey=" +
                       encoded(share.id) + "&SharePwd=" + encoded(code) + "&ParentFileId=0&Page=1",
            .headers = "Accept: application/json"};
}

CheckStep readPan123(const Reading& r) {
    const std::string message = textAt(r.fields, "message");
    const long long code = numberAt(r.fields, "code", -1);
    if (r.step == 0) {
        if (message.find("分享页面不存在") != std::string::npos)
            return decided(Verdict::dead);
        if (code != 0)
            return undecided(std::string(notRecognised));
        if (!flagAt(member(r.fields, "data"), "HasPwd"))
            return {decided(Verdict::alive).verdict, pan123Files(r.share, r.origin, "")};
        if (r.share.code.empty())
            return codeRefused(r.share);
        return askNext(pan123Files(r.share, r.origin, r.share.code));
    }
    if (code == 0 && listAt(member(r.fields, "data"), "InfoList"))
        return decided(Verdict::alive);
    if (message.find("提取码") != std::string::npos)
        return codeRefused(r.share);
    return undecided(std::string(notRecognised));
}

} // namespace

const ServiceChecker baiduChecker{
    ShareKind::baidu, "https://pan.baidu.com", true, {}, baiduRequest, readBaidu, baiduDetails};
const ServiceChecker quarkChecker{
    ShareKind::quark, "https://drive-h.quark.cn", true, {}, quarkRequest, readQuark, quarkDetails};
const ServiceChecker pan123Checker{
    ShareKind::pan123, "https://www.123pan.com", true, {}, pan123Request, readPan123,
    pan123Details};

} // namespace shareseek
