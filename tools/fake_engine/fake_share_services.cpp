#include "fake_engine/fake_share_services.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace shareseek::fake {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view jsonHead = "Content-Type: application/json;charset=UTF-8\r\n";
constexpr std::string_view htmlHead = "Content-Type: text/html; charset=utf-8\r\n";

struct Prefix {
    std::string_view prefix;
    ShareState state;
};
constexpr Prefix hostile[] = {
    {"Limit", ShareState::rateLimited}, {"Verify", ShareState::verification},
    {"Slow", ShareState::slow},         {"Endless", ShareState::endless},
    {"Huge", ShareState::huge},         {"Junk", ShareState::malformed},
    {"Html", ShareState::htmlForJson},
};

// The request's path after "/<service name>", and the share id it names.
struct Asked {
    std::string service;
    std::string path;
    std::string id;
    std::string body;
};

std::string between(std::string_view text, std::string_view before, std::string_view after) {
    const std::size_t at = text.find(before);
    if (at == std::string_view::npos)
        return {};
    const std::size_t begin = at + before.size();
    const std::size_t end = text.find_first_of(after, begin);
    return std::string(text.substr(begin, end == std::string_view::npos ? end : end - begin));
}

Asked readAsked(const std::string& request) {
    const std::size_t space = request.find(' ');
    const std::string target = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
    const std::size_t second = target.find('/', 1);
    Asked asked{.service = target.substr(1, second == std::string::npos ? second : second - 1),
                .path = second == std::string::npos ? "/" : target.substr(second)};
    const std::size_t bodyAt = request.find("\r\n\r\n");
    asked.body = bodyAt == std::string::npos ? "" : request.substr(bodyAt + 4);
    for (const char* key : {"share_id=", "shareCode=", "shareKey=", "share_code=", "pwd_id="})
        if (asked.id.empty())
            asked.id = between(asked.path, key, "&");
    if (asked.id.empty())
        asked.id = between(asked.body, "\"share_id\":\"", "\"");
    if (asked.id.empty())
        asked.id = between(asked.body, "\"pwd_id\":\"", "\"");
    if (asked.id.empty())
        asked.id = between(asked.body, "linkId=", "&");
    if (asked.id.empty()) { // a page: the last part of the path
        const std::size_t slash = asked.path.rfind('/');
        asked.id = asked.path.substr(slash + 1);
        if (asked.service == "baidu" && asked.id.starts_with('1'))
            asked.id.erase(0, 1);
    }
    return asked;
}

std::string json(std::string_view body, std::string_view status = "200 OK") {
    return httpResponse(body, jsonHead, status);
}
std::string page(std::string_view title, std::string_view body) {
    std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
    html.append(title).append("</title></head><body>").append(body).append("</body></html>");
    return httpResponse(html, htmlHead);
}

// The answer of a service whose share is alive, dead or needs a code, as it is described.
std::string settledAnswer(const Asked& asked, ShareState state) {
    const bool alive = state == ShareState::alive, dead = state == ShareState::dead;
    const std::string& s = asked.service;
    if (s == "baidu") {
        if (dead)
            return httpResponse("", "Location: /baidu/error/404.html\r\n", "302 Found");
        return alive ? page("百度网盘-分享",
                            "<div class=\"share-file\">a.mkv</div><div>过期时间：永久有效</div>")
                     : page("百度网盘-请输入提取码", "<div>请输入提取码</div><a>提取文件</a>");
    }
    if (s == "aliyun") {
        if (dead)
            return json(R"({"code":"NotFound.ShareLink","message":"not found"})",
                        "400 Bad Request");
        return alive
                   ? json(R"({"file_infos":[{"file_name":"a.mkv","type":"file"}],"has_pwd":false})")
                   : json(R"({"file_infos":[],"has_pwd":true})");
    }
    if (s == "quark") {
        if (asked.path.find("/detail") != std::string::npos)
            return json(R"({"status":200,"code":0,"data":{"list":[{"file_name":"a.mkv"}]}})");
        if (dead)
            return json(R"({"status":404,"code":41010,"message":"分享地址已失效"})");
        if (!alive)
            return json(R"({"status":401,"code":41008,"message":"需要提取码"})");
        return json(R"({"status":200,"code":0,"data":{"stoken":"st0ken+/="}})");
    }
    if (s == "tianyi") {
        if (dead)
            return json(R"({"res_code":"ShareInfoNotFound","res_message":"ShareInfoNotFound"})");
        return alive
                   ? json(
                         R"({"res_code":0,"res_message":"成功","shareId":12345,"needAccessCode":0})")
                   : json(
                         R"({"res_code":0,"res_message":"成功","shareId":12345,"needAccessCode":1})");
    }
    if (s == "123pan") {
        if (dead)
            return json(R"({"code":5103,"message":"分享页面不存在","data":null})");
        return json(alive ? R"({"code":0,"message":"ok","data":{"HasPwd":false}})"
                          : R"({"code":0,"message":"ok","data":{"HasPwd":true}})");
    }
    if (s == "lanzou") {
        if (dead)
            return page("文件", "<div class=\"off\">来晚啦...文件取消分享了</div>");
        return alive ? page("a.zip - 蓝奏云", "<div id=\"filename\">a.zip</div>")
                     : page("文件", "<div>输入密码</div><input id=\"pwd\">");
    }
    if (s == "115") {
        if (dead)
            return json(R"({"state":false,"error":"链接已过期","errno":4100009})");
        return alive ? json(R"({"state":true,"error":"","data":{"list":[{"n":"a.mkv"}]}})")
                     : json(R"({"state":false,"error":"请输入访问码","errno":4100012})");
    }
    if (s == "uc") {
        if (dead)
            return page("UC网盘", "<div class=\"error\">分享已失效</div>");
        return alive ? page("UC网盘", "<div class=\"file\">a.mkv</div>")
                     : page("UC网盘", "<div>请输入提取码</div><input type=\"password\">");
    }
    if (s == "caiyun")
        return json(alive  ? R"({"code":0,"data":{"isPasswd":"0"}})"
                    : dead ? R"({"code":9,"desc":"链接不存在"})"
                           : R"({"code":0,"data":{"isPasswd":"1"}})");
    return httpResponse("no such service", "", "404 Not Found");
}

void answer(Connection& c, const Asked& asked, int port) {
    const ShareState state = fakeShareState(asked.id);
    const bool isJson =
        asked.service != "baidu" && asked.service != "lanzou" && asked.service != "uc";
    switch (state) {
    case ShareState::rateLimited:
        c.send(json(R"({"code":"TooManyRequests"})", "429 Too Many Requests"));
        return;
    case ShareState::verification:
        // To another host than the one asked: the same server under its other name.
        c.send(httpResponse("",
                            std::string("Location: http://localhost:")
                                .append(std::to_string(port))
                                .append("/verify/captcha\r\n"),
                            "302 Found"));
        return;
    case ShareState::slow:
        std::this_thread::sleep_for(3s);
        c.send(settledAnswer(asked, ShareState::alive));
        return;
    case ShareState::endless:
        c.send("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000000\r\n\r\n");
        while (!c.stopping() && c.send(std::string(1024, ' ')))
            std::this_thread::sleep_for(200ms);
        return;
    case ShareState::huge: {
        const std::size_t size = 64u << 20;
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: ";
        c.send(head.append(std::to_string(size)).append("\r\n\r\n"));
        const std::string block(1 << 16, '[');
        for (std::size_t sent = 0; sent < size && c.send(block); sent += block.size()) {
        }
        return;
    }
    case ShareState::malformed:
        c.send(isJson ? json(R"({"code":0,"data":{"list":[)") : page("", ""));
        return;
    case ShareState::htmlForJson:
        c.send(page("502 Bad Gateway", "<h1>502 Bad Gateway</h1>"));
        return;
    default:
        c.send(settledAnswer(asked, state));
    }
}

} // namespace

ShareState fakeShareState(std::string_view id) {
    for (const Prefix& kind : hostile)
        if (id.starts_with(kind.prefix))
            return kind.state;
    const std::size_t digits = id.find_first_of("0123456789");
    const long number = digits == std::string_view::npos
                            ? 1
                            : std::strtol(std::string(id.substr(digits)).c_str(), nullptr, 10);
    switch (number % 4) {
    case 2:
        return ShareState::dead;
    case 3:
        return ShareState::needsCode;
    default:
        return ShareState::alive;
    }
}

FakeShareServices::FakeShareServices()
    : server_([this](Connection& c) {
          while (const auto request = c.readRequest()) {
              ++requests_;
              std::this_thread::sleep_for(std::chrono::milliseconds(latencyMs_.load()));
              const Asked asked = readAsked(*request);
              if (asked.path.find("/error/404.html") != std::string::npos)
                  c.send(page("百度网盘-链接不存在", "<div>啊哦，你所访问的页面不存在了。</div>"));
              else if (asked.service == "verify")
                  c.send(page("安全验证", "<div id=\"captcha\">请完成安全验证</div>"));
              else
                  answer(c, asked, server_.port());
          }
      }) {}

std::map<ShareKind, std::string> FakeShareServices::origins() const {
    std::map<ShareKind, std::string> origins;
    for (const ShareService& service : shareServices())
        origins[service.kind] = server_.url(std::string("/").append(service.name));
    return origins;
}

} // namespace shareseek::fake
