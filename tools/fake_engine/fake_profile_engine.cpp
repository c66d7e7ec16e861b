/*
 * Serves another engine's results pages on loopback for one EngineProfile. For each request the
 * server lambda takes the target from the request line and applies the engine's gates: the cookie
 * for "so360", and the antispider path and verification redirect for "sogou". It then checks the
 * target against the exact line that engine takes for pages 0-2 and answers with renderEnginePage
 * or renderEngineVerification, or with 404. Every hit's markup comes from hitHtml, whose target
 * and title follow fakeEngineTarget and fakeEngineTitle, so a test knows what a reader should
 * extract. The requests_ and refused_ atomics count what the handler saw, for the accessors in the
 * header.
 */
#include "fake_engine/fake_profile_engine.h"

#include "text/percent_encoding.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace shareseek::fake {
namespace {

// Base64url without padding: bits collect in `buffer` and leave six at a time from the top, and
// any remainder is padded with zero bits on the right. Two bytes give three digits. `buffer` keeps
// shifting past 32 bits, but only its low 13 bits or fewer are ever read, so the bits that drop
// off do not matter.
std::string base64Url(std::string_view bytes) {
    static constexpr std::string_view digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        buffer = (buffer << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += digits[(buffer >> bits) & 63];
        }
    }
    if (bits > 0)
        out += digits[(buffer << (6 - bits)) & 63];
    return out; // unpadded, as Bing writes it
}

// The title as served contains <em>, "&amp;" and a newline with two spaces, which a reader should
// turn into fakeEngineTitle's "kw & host n". Where the target sits differs by engine: after "u=a1"
// base64url-encoded for "bing", in data-url on a div for "sogou", in data-mdurl for "so360", and
// in mu for any other name.
std::string hitHtml(const EngineProfile& engine, const std::string& shareHost,
                    const std::string& keyword, int number) {
    const std::string target = fakeEngineTarget(engine, shareHost, number);
    const std::string n = std::to_string(number + 1);
    // The title as written: the keyword emphasised, a reference, a line break inside.
    std::string title = "<em>";
    title.append(keyword).append("</em> &amp; ").append(shareHost).append("\n  ").append(n);
    const std::string snippet = std::string("提取码：e").append(n);
    const std::string_view name = engine.name;
    std::string html;
    if (name == "bing") {
        html.append("<li class=\"b_algo\" data-id=\"")
            .append(n)
            .append("\"><div class=\"b_tpcn\">");
        html.append("<a class=\"tilk\" href=\"https://www.bing.com/\">bing</a></div>");
        html.append("<h2><a target=\"_blank\" href=\"https://www.bing.com/ck/a?!&amp;&amp;p=ab")
            .append(n)
            .append("&amp;ptn=3&amp;u=a1")
            .append(base64Url(target))
            .append("&amp;ntb=1\">")
            .append(title)
            .append("</a></h2><div class=\"b_caption\"><p class=\"b_lineclamp2\">")
            .append(snippet)
            .append("</p></div></li>\n");
    } else if (name == "sogou") {
        html.append("<div class=\"vrwrap\"><h3 class=\"vr-title\"><a id=\"sogou_vr_")
            .append(n)
            .append("\" href=\"/link?url=hedJjaC291")
            .append(n)
            .append("\">")
            .append(title)
            .append("</a></h3><div class=\"r-sech\" data-url=\"")
            .append(target)
            .append("\"><p class=\"str_info\">")
            .append(snippet)
            .append("</p></div></div>\n");
    } else if (name == "so360") {
        html.append("<li class=\"res-list\" data-lazyload=\"1\"><h3 class=\"res-title \"><a "
                    "href=\"https://www.so.com/link?m=e")
            .append(n)
            .append("\" data-mdurl=\"")
            .append(target)
            .append("\" target=\"_blank\">")
            .append(title)
            .append("</a></h3><p class=\"res-desc\">")
            .append(snippet)
            .append("</p></li>\n");
    } else { // today's layout of the system's engine
        html.append("<div class=\"result c-container new-pmd\" id=\"")
            .append(n)
            .append("\" mu=\"")
            .append(target)
            .append("\"><div class=\"c-container\"><h3 class=\"t\"><a href=\"http://www.baidu.com/"
                    "link?url=e")
            .append(n)
            .append("\">")
            .append(title)
            .append("</a></h3><div class=\"c-abstract\">")
            .append(snippet)
            .append("</div></div></div>\n");
    }
    return html;
}

// The hrefs are fixed and do not depend on the current page index.
std::string nextLink(const EngineProfile& engine) {
    const std::string_view name = engine.name;
    if (name == "bing")
        return "<a class=\"sb_pagN sb_pagN_bp\" href=\"/search?first=31\">下一页</a>";
    if (name == "sogou")
        return "<a id=\"sogou_next\" href=\"?page=2\" class=\"np\">下一页</a>";
    if (name == "so360")
        return "<a id=\"snext\" href=\"/s?pn=2\">下一页&gt;</a>";
    return "<a class=\"n\" href=\"/s?pn=50\">下一页 &gt;</a>";
}

// The value of `key` in a request's target, percent-decoded.
std::string parameter(const std::string& target, const std::string& key) {
    // Matching only after '?' or '&' keeps a key from matching inside a longer one, such as "q"
    // inside "query=". A missing key gives an empty string.
    std::size_t at = target.find("?" + key + "=");
    if (at == std::string::npos)
        at = target.find("&" + key + "=");
    if (at == std::string::npos)
        return {};
    // Skips the separator, the key and '='. With no following '&', the subtraction from npos makes
    // substr run to the end of the target.
    const std::size_t begin = at + key.size() + 2;
    return percentDecode(target.substr(begin, target.find('&', begin) - begin));
}

// Each engine's request line as the engine itself takes it, written out here rather than
// taken from the profile: a profile whose path, keys, paging or extras went wrong gets 404.
struct RequestForm {
    std::string_view name, path, queryKey, pageKey;
    std::array<int, 3> pageValues; // for pages 0, 1 and 2
    std::string_view extra;
};

// pageValues are what the page key carries for pages 0-2: page 1 is pn=50 for "baidu" and first=31
// for "bing".
constexpr std::array requestForms{
    RequestForm{"baidu", "/s", "wd", "pn", {0, 50, 100}, "&rn=50&ie=utf-8"},
    RequestForm{"bing", "/search", "q", "first", {1, 31, 61}, "&count=30"},
    RequestForm{"sogou", "/web", "query", "page", {1, 2, 3}, "&ie=utf8"},
    RequestForm{"so360", "/s", "q", "pn", {1, 2, 3}, ""},
};

// Every byte but the unreserved ones as "%XX", as engines write a query value.
std::string encoded(std::string_view bytes) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

// The page a request line asks for, when it is one of the first three pages' exact lines.
std::optional<int> pageAskedFor(std::string_view engine, const std::string& target,
                                const std::string& shareHost, const std::string& keyword) {
    // The whole target is compared with each of the three lines built for the engine, so a
    // reordered, missing or extra parameter, or a '+' for a space, matches no page. An engine name
    // not listed here never matches.
    for (const RequestForm& form : requestForms) {
        if (form.name != engine)
            continue;
        for (int page = 0; page < 3; ++page) {
            std::string expected(form.path);
            expected.append("?").append(form.queryKey).append("=");
            expected.append(encoded("site:" + shareHost + " " + keyword));
            expected.append("&").append(form.pageKey).append("=");
            expected.append(std::to_string(form.pageValues[static_cast<std::size_t>(page)]));
            // The extras are appended to `expected` in place, just before the comparison.
            if (target == expected.append(form.extra))
                return page;
        }
    }
    return std::nullopt;
}

} // namespace

std::string fakeEngineTarget(const EngineProfile& engine, const std::string& shareHost,
                             int number) {
    char id[16];
    // The engine name's first letter is upper-cased by ASCII arithmetic: "bing" with number 0
    // gives "Bg000001".
    std::snprintf(id, sizeof id, "%cg%06d", engine.name.front() - 'a' + 'A', number + 1);
    std::string target = "https://";
    return target.append(shareHost)
        .append(shareHost.ends_with("baidu.com") ? "/s/1" : "/s/")
        .append(id);
}

// The profile is ignored. The result equals hitHtml's title after decoding "&amp;", dropping the
// tags and turning "\n  " into one space.
std::string fakeEngineTitle(const EngineProfile&, const std::string& shareHost,
                            const std::string& keyword, int number) {
    return std::string(keyword).append(" & ").append(shareHost).append(" ").append(
        std::to_string(number + 1));
}

// The header's "not a hit" heading sits outside the results container, so a reader must look only
// inside it. The hits on page 1 with 3 per page are numbered 3, 4 and 5 and shown as 4 to 6.
std::string renderEnginePage(const EngineProfile& engine, const std::string& shareHost,
                             const std::string& keyword, int pageIndex, const ProfilePages& shape) {
    const bool bing = engine.name == "bing", so360 = engine.name == "so360";
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
    page.append(keyword).append(" - ").append(engine.name).append("</title></head><body>\n");
    page.append("<div id=\"header\"><a href=\"/\">home</a><h3>not a hit</h3></div>\n");
    page.append(bing    ? "<ol id=\"b_results\">"
                : so360 ? "<ul class=\"result\">"
                        : "<div id=\"content_left\">");
    for (int i = 0; i < shape.hitsPerPage; ++i)
        page.append(hitHtml(engine, shareHost, keyword, pageIndex * shape.hitsPerPage + i));
    // Broken markup as real pages have it: an unclosed paragraph and a stray end tag.
    page.append("<p>unclosed</div>");
    page.append(bing ? "</ol>" : so360 ? "</ul>" : "</div>");
    // A next-page link appears only when another page remains: with pages = 2, page 0 has one and
    // page 1 has none.
    if (pageIndex + 1 < shape.pages)
        page.append(nextLink(engine));
    return page.append("</body></html>\n");
}

std::string renderEngineVerification(const EngineProfile& engine) {
    const std::string_view name = engine.name;
    if (name == "bing")
        return "<!DOCTYPE html><html><head><title>验证码</title></head><body><div "
               "id=\"b_captcha\"><form action=\"/challenge/validate\"></form></div></body></html>";
    if (name == "sogou")
        return "<html><head><title>搜狗搜索</title></"
               "head><body><p>用户您好，我们的系统检测到您网络中"
               "存在异常访问请求。</p><p>请输入验证码</p></body></html>";
    // The "so360" refusal is an empty body, the same as its first answer without the cookie.
    if (name == "so360")
        return "";
    return "<html><head><title>百度安全验证</title></head><body>网络不给力，请稍后重试</body></"
           "html>";
}

// server_ is the last member declared, so engine_, shape_ and the counters are initialised before
// the handler can use them through `this`. engine_ is a reference, so the profile must outlive
// this object.
FakeProfileEngine::FakeProfileEngine(const EngineProfile& engine, ProfilePages shape)
    : engine_(engine), shape_(shape), server_([this](Connection& c) {
          // Serves requests on one connection until readRequest yields nothing.
          while (const auto request = c.readRequest()) {
              ++requests_;
              // The target is the text between the first and second spaces of the request line,
              // such as "GET <target> HTTP/1.1".
              const std::size_t space = request->find(' ');
              const std::string target =
                  request->substr(space + 1, request->find(' ', space + 1) - space - 1);
              const std::string_view name = engine_.name;
              // 360 answers a first visit with an empty page and the cookie its results need
              // (named by the port, as every fake on loopback shares one cookie host).
              const std::string cookie = "guid" + std::to_string(server_.port());
              // The whole request text is searched, so "guid<port>=1" anywhere in it counts as the
              // cookie.
              if (name == "so360" && request->find(cookie + "=1") == std::string::npos) {
                  c.send(httpResponse("", "Set-Cookie: " + cookie + "=1; Path=/\r\n"));
                  continue;
              }
              // Answered before the verification redirect, so the redirect below has a page to
              // land on even when verification is off.
              if (name == "sogou" && target.starts_with("/antispider")) {
                  c.send(httpResponse(renderEngineVerification(engine_),
                                      "Content-Type: text/html; charset=utf-8\r\n"));
                  continue;
              }
              // With verification on, "sogou" is moved to its antispider path, while the other
              // engines get their verification page further down.
              if (shape_.verification && name == "sogou") {
                  c.send(httpResponse("", "Location: /antispider/?from=%2Fweb\r\n", "302 Found"));
                  continue;
              }
              const std::string query = parameter(target, std::string(engine_.queryKey));
              const std::size_t gap = query.find(' ');
              // The query is expected to read "site:<host> <keyword>". With no space, the host
              // runs to the end and the keyword is empty.
              const std::string shareHost = query.substr(5, gap - 5); // after "site:"
              const std::string keyword = gap == std::string::npos ? "" : query.substr(gap + 1);
              const std::optional<int> asked = pageAskedFor(name, target, shareHost, keyword);
              // With verification on, no target is refused: every request gets the verification
              // page.
              if (!asked && !shape_.verification) {
                  ++refused_;
                  c.send(httpResponse("no such page", "", "404 Not Found"));
                  continue;
              }
              const std::string page =
                  shape_.verification
                      ? renderEngineVerification(engine_)
                      : renderEnginePage(engine_, shareHost, keyword,
                                         std::min(*asked, shape_.pages - 1), shape_);
              c.send(httpResponse(page, "Content-Type: text/html; charset=utf-8\r\n"));
          }
      }) {}

} // namespace shareseek::fake
