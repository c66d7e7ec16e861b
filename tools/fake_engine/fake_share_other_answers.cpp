// The fake services of 蓝奏云, 115, UC网盘 and 移动云盘 (see fake_share_answers.h).
#include "fake_engine/fake_share_answers.h"

namespace shareseek::fake {
namespace {

using enum ShareState;

Routed refuse(std::string_view status) {
    return {.refusal = httpResponse(status, "", status)};
}

// The last part of a page's path: "/<id>", "/b<id>" or "/s/<id>".
std::string pageId(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// 蓝奏云: the share page, on whichever host the link names. A share that is gone says so in
// div.off; one behind a code shows input#pwd. The live page names its file (here with words
// that sound like a share gone) in its title, its file name and a script.
Routed lanzou(const FakeRequest& r) {
    if (r.method != "GET" || r.path.size() < 2)
        return refuse("404 Not Found");
    return {
        .id = pageId(r.path), .json = false, .settled = [](ShareState s, const FakeShareContent&) {
            if (s == dead)
                return pageAnswer("文件",
                                  "<div class=\"off\"><div class=\"off0\"><div "
                                  "class=\"off1\"></div></div>来晚啦...文件取消分享了</div>");
            if (s == needsCode)
                return pageAnswer("文件", "<div class=\"passwddiv\">输入密码"
                                          "<input type=\"text\" id=\"pwd\"></div>");
            return pageAnswer("不存在的房间.zip - 蓝奏云",
                              "<div id=\"filename\">不存在的房间.zip</div><script>var "
                              "tip='文件取消分享了';</script>");
        }};
}

// 115: the snapshot, the code as receive_code. A live share's state is 1.
Routed pan115(const FakeRequest& r) {
    if (r.path != "/share/snap" || r.method != "GET")
        return refuse("404 Not Found");
    const auto id = r.at("share_code");
    const auto code = r.at("receive_code");
    if (!id || !code || !fieldsHold(r.query, {{"offset", "0"}, {"limit", "20"}, {"cid", ""}}))
        return refuse("400 Bad Request");
    const bool right = *code == fakeRightCode(*id);
    const bool given = !code->empty();
    return {.id = *id, .settled = [right, given](ShareState s, const FakeShareContent& content) {
                if (s == dead)
                    return jsonAnswer(R"({"state":false,"error":"链接已过期","errno":4100009})");
                if (s == needsCode && !right)
                    return jsonAnswer(
                        given ? R"({"state":false,"error":"访问码错误","errno":4100012})"
                              : R"({"state":false,"error":"请输入访问码","errno":4100012})");
                return jsonAnswer(pan115SnapAnswer(content));
            }};
}

// UC网盘: the share page as a phone asks for it (a mobile user agent). A share that is gone
// says so in div.error; one behind a code shows a password field.
Routed uc(const FakeRequest& r) {
    if (r.method != "GET" || !r.path.starts_with("/s/"))
        return refuse("404 Not Found");
    if (!r.headerHolds("user-agent", "Mobile"))
        return refuse("400 Bad Request");
    return {
        .id = pageId(r.path), .json = false, .settled = [](ShareState s, const FakeShareContent&) {
            if (s == dead)
                return pageAnswer("UC网盘", "<div class=\"error\">分享已失效</div>");
            if (s == needsCode)
                return pageAnswer("UC网盘", "<div>请输入提取码</div><input type=\"password\">");
            return pageAnswer("UC网盘-违规内容已删除",
                              "<div class=\"file\">误删除文件恢复工具.zip</div>");
        }};
}

// 移动云盘: the outlink brief, a form with linkId.
Routed caiyun(const FakeRequest& r) {
    if (r.path != "/stapi/custom/outlink/brief" || r.method != "POST")
        return refuse("404 Not Found");
    const auto form = decodeFields(r.body);
    if (!r.headerHolds("content-type", "application/x-www-form-urlencoded") ||
        !form.contains("linkId"))
        return refuse("400 Bad Request");
    return {.id = form.at("linkId"), .settled = [](ShareState s, const FakeShareContent&) {
                if (s == dead)
                    return jsonAnswer(R"({"code":9,"desc":"链接不存在"})");
                return jsonAnswer(s == needsCode
                                      ? R"({"code":0,"data":{"isPasswd":"1","name":"失效"}})"
                                      : R"({"code":0,"data":{"isPasswd":"0","name":"已删除"}})");
            }};
}

} // namespace

Routed otherRoutes(const FakeRequest& r) {
    if (r.service == "lanzou")
        return lanzou(r);
    if (r.service == "115")
        return pan115(r);
    if (r.service == "uc")
        return uc(r);
    if (r.service == "caiyun")
        return caiyun(r);
    return refuse("404 Not Found");
}

} // namespace shareseek::fake
