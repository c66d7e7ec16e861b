/*
 * Turns one parsed request for a fake cloud-share service into a Routed. That is either a finished
 * refusal, or the share id plus a callback that writes the answer once the caller knows whether
 * the share is alive, gone or behind a code. routeShareRequest picks a handler by the request's
 * service name, and each handler checks the method, path, query fields, headers and body before
 * naming an id. Where a service needs two steps, the key or token from the first is derived from
 * the id alone, so the second request is checked with no state kept between requests.
 */
#include "fake_engine/fake_share_answers.h"

#include <nlohmann/json.hpp>

namespace shareseek::fake {
namespace {

using nlohmann::json;
using enum ShareState;

// The status text is used as both the body and the status line, for example "404 Not Found" twice.
// id and settled are left empty.
Routed refuse(std::string_view status) {
    return {.refusal = httpResponse(status, "", status)};
}
Routed notFound() {
    return refuse("404 Not Found");
}
Routed badRequest() {
    return refuse("400 Bad Request");
}

// The method must be POST and the content type must match; jsonPost does the same for JSON bodies.
bool formPost(const FakeRequest& r) {
    return r.method == "POST" && r.headerHolds("content-type", "application/x-www-form-urlencoded");
}
bool jsonPost(const FakeRequest& r) {
    return r.method == "POST" && r.headerHolds("content-type", "application/json");
}
// With exceptions off, bad JSON parses to a discarded value. That value and any non-object become
// an empty object, so field lookups simply miss.
json bodyJson(const FakeRequest& r) {
    json parsed = json::parse(r.body, nullptr, false);
    return parsed.is_object() ? parsed : json::object();
}
// A missing or non-string key yields a one-byte control-character marker instead of a value. The
// token route tests for this marker to refuse missing fields.
std::string field(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "\x01";
}

// Tokens and keys the services hand out hold '+', '/' and '=': a client must send them intact.
std::string baiduKey(const std::string& id) {
    return "Rk+" + id + "/x=";
}
std::string quarkToken(const std::string& id) {
    return "St+" + id + "/k==";
}

// 百度网盘: the code tried at /share/verify (a form), its randsk sent back as the BDCLND cookie
// with /share/list. Errors as described: -9 a wrong code, -12 a code needed, -7 gone.
Routed baidu(const FakeRequest& r) {
    // The surl query field and the pwd, vcode and vcode_str form fields must all be present, but
    // only pwd is ever compared.
    if (r.path == "/share/verify" && r.method == "POST") {
        const auto form = decodeFields(r.body);
        if (!formPost(r) || !r.at("surl") || !form.contains("pwd") || !form.contains("vcode") ||
            !form.contains("vcode_str"))
            return badRequest();
        const std::string id = *r.at("surl"), pwd = form.at("pwd");
        // A live share gets a randsk for any pwd; only a needsCode share checks pwd against
        // fakeRightCode.
        return {.id = id, .settled = [id, pwd](ShareState s, const FakeShareContent&) {
                    if (s == dead)
                        return jsonAnswer(R"({"errno":-7})");
                    if (s == needsCode && pwd != fakeRightCode(id))
                        return jsonAnswer(R"({"errno":-9})");
                    return jsonAnswer(json{{"errno", 0}, {"randsk", baiduKey(id)}}.dump());
                }};
    }
    if (r.path == "/share/list" && r.method == "GET") {
        // web, page, num and root must each hold exactly the given value, and a shorturl field
        // must also be present.
        if (!fieldsHold(r.query, {{"web", "1"}, {"page", "1"}, {"num", "100"}, {"root", "1"}}) ||
            !r.at("shorturl"))
            return badRequest();
        const std::string id = *r.at("shorturl");
        // The cookie must carry the key recomputed from shorturl. Without it a needsCode share
        // answers -12, while a live share still lists.
        const bool keyed = r.headerHolds("cookie", "BDCLND=" + baiduKey(id));
        return {.id = id, .settled = [keyed](ShareState s, const FakeShareContent& content) {
                    if (s == dead)
                        return jsonAnswer(R"({"errno":-7})");
                    if (s == needsCode && !keyed)
                        return jsonAnswer(R"({"errno":-12})");
                    return jsonAnswer(baiduListAnswer(content));
                }};
    }
    return notFound();
}

// 阿里云盘: the anonymous interface, POST with the id in the query and the JSON body.
Routed aliyun(const FakeRequest& r) {
    if (r.path != "/adrive/v3/share_link/get_share_by_anonymous" || r.method != "POST")
        return notFound();
    const auto id = r.at("share_id");
    // share_id must appear in both the query and the JSON body, and the two must agree.
    if (!jsonPost(r) || !id || field(bodyJson(r), "share_id") != *id)
        return badRequest();
    return {.id = *id, .settled = [](ShareState s, const FakeShareContent& content) {
                if (s == dead)
                    return jsonAnswer(R"({"code":"NotFound.ShareLink","message":"not found"})",
                                      "400 Bad Request");
                // A needsCode share still answers 200, with the code flag set and the files left
                // out by aliyunShareAnswer.
                return jsonAnswer(aliyunShareAnswer(content, s == needsCode));
            }};
}

// 夸克网盘: a token for the id and passcode, then the files with that token.
Routed quark(const FakeRequest& r) {
    if (r.path == "/1/clouddrive/share/sharepage/token" && r.method == "POST") {
        const json body = bodyJson(r);
        const std::string id = field(body, "pwd_id"), code = field(body, "passcode");
        // pwd_id and passcode must both be strings in the JSON body, even for a share with no
        // code.
        if (!jsonPost(r) || id == "\x01" || code == "\x01")
            return badRequest();
        return {.id = id, .settled = [id, code](ShareState s, const FakeShareContent&) {
                    if (s == dead)
                        return jsonAnswer(
                            R"({"status":404,"code":41010,"message":"分享地址已失效"})");
                    if (s == needsCode && code != fakeRightCode(id))
                        return jsonAnswer(R"({"status":401,"code":41008,"message":"需要提取码"})");
                    return jsonAnswer(
                        json{{"status", 200}, {"code", 0}, {"data", {{"stoken", quarkToken(id)}}}}
                            .dump());
                }};
    }
    if (r.path == "/1/clouddrive/share/sharepage/detail" && r.method == "GET") {
        const auto id = r.at("pwd_id");
        // The stoken must equal the token recomputed from pwd_id, for example "St+7/k==" for id
        // "7", and the paging fields must match exactly.
        if (!id || !fieldsHold(r.query, {{"pdir_fid", "0"}, {"_page", "1"}, {"_size", "50"}}) ||
            r.at("stoken") != quarkToken(*id))
            return badRequest();
        // The state is not consulted here: any share whose token checks out is listed.
        return {.id = *id, .settled = [](ShareState, const FakeShareContent& content) {
                    return jsonAnswer(quarkDetailAnswer(content));
                }};
    }
    return notFound();
}

// 天翼云盘: the V2 information, asked for JSON; the code is not taken here.
Routed tianyi(const FakeRequest& r) {
    if (r.path != "/api/open/share/getShareInfoByCodeV2.action" || r.method != "GET")
        return notFound();
    // Any code the client adds is never read; a needsCode share is answered with its flag set.
    if (!r.at("shareCode") || !r.headerHolds("accept", "application/json"))
        return badRequest();
    return {.id = *r.at("shareCode"), .settled = [](ShareState s, const FakeShareContent& content) {
                if (s == dead)
                    return jsonAnswer(
                        R"({"res_code":"ShareInfoNotFound","res_message":"ShareInfoNotFound"})");
                return jsonAnswer(tianyiShareAnswer(content, s == needsCode));
            }};
}

// 123云盘: the share's information, then (behind a code) its files with SharePwd.
Routed pan123(const FakeRequest& r) {
    if (r.method != "GET")
        return notFound();
    const auto id = r.at("shareKey");
    if (r.path == "/api/share/info") {
        if (!id)
            return badRequest();
        // This answer says only whether a code is needed; no files come with it.
        return {.id = *id, .settled = [](ShareState s, const FakeShareContent&) {
                    if (s == dead)
                        return jsonAnswer(
                            R"({"code":5103,"message":"分享页面不存在","data":null})");
                    return jsonAnswer(s == needsCode
                                          ? R"({"code":0,"message":"ok","data":{"HasPwd":true}})"
                                          : R"({"code":0,"message":"ok","data":{"HasPwd":false}})");
                }};
    }
    if (r.path == "/api/share/get") {
        // SharePwd must be present even for a share without a code, along with six paging and
        // ordering fields of fixed value.
        if (!id || !r.at("SharePwd") ||
            !fieldsHold(r.query, {{"limit", "100"},
                                  {"next", "1"},
                                  {"orderBy", "file_name"},
                                  {"orderDirection", "asc"},
                                  {"ParentFileId", "0"},
                                  {"Page", "1"}}))
            return badRequest();
        const bool right = *r.at("SharePwd") == fakeRightCode(*id);
        // Only a needsCode share with a wrong SharePwd is refused; every other state gets the
        // listing.
        return {.id = *id, .settled = [right](ShareState s, const FakeShareContent& content) {
                    if (s == needsCode && !right)
                        return jsonAnswer(R"({"code":5104,"message":"提取码错误","data":null})");
                    return jsonAnswer(pan123ListAnswer(content));
                }};
    }
    return notFound();
}

} // namespace

Routed otherRoutes(const FakeRequest& r);

// This adds the JSON content type; the declaration defaults status to 200 OK.
std::string jsonAnswer(std::string_view body, std::string_view status) {
    return httpResponse(body, "Content-Type: application/json;charset=UTF-8\r\n", status);
}

std::string pageAnswer(std::string_view title, std::string_view body, std::string_view status) {
    // The title and body are inserted as given, with no escaping.
    std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
    html.append(title).append("</title></head><body>").append(body).append("</body></html>");
    return httpResponse(html, "Content-Type: text/html; charset=utf-8\r\n", status);
}

Routed routeShareRequest(const FakeRequest& r) {
    // Service names are matched exactly, and any other name goes to otherRoutes.
    if (r.service == "baidu")
        return baidu(r);
    if (r.service == "aliyun")
        return aliyun(r);
    if (r.service == "quark")
        return quark(r);
    if (r.service == "tianyi")
        return tianyi(r);
    if (r.service == "123pan")
        return pan123(r);
    return otherRoutes(r);
}

} // namespace shareseek::fake
