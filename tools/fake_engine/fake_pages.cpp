/*
 * Renders the fake engine's pages as plain strings: results pages in the fixed layout and in
 * today's layout, the verification page and two hostile variants. Each hit's title, redirect
 * address, share target, snippet code and redirect answer are derived from the share host, keyword
 * and hit number alone, so a test can compute what a reader should extract without parsing the
 * page. Hit numbers count from 0 across pages (pageOffset plus the index on the page), while the
 * visible id and the "-n" of redirect addresses are number + 1. fakeHitAddress writes
 * "<host>-<n>", and fakeRedirectAnswer parses it back to reach fakeResolvedAddress.
 */
#include "fake_engine/fake_pages.h"

#include "fake_engine/loopback_server.h"

#include <cstdio>
#include <cstdlib>

namespace shareseek::fake {
namespace {

// Markup that stands between results on a real page: short lines of ASCII with a little
// Chinese, repeated to the size asked for.
std::string padding(std::size_t bytes) {
    // Padding grows in whole blocks, so the result is the smallest multiple of the block's size
    // that reaches `bytes`; a request of 0 bytes gives an empty string.
    static const std::string block =
        "<div class=\"c-gap-top-small\"><span class=\"c-color-gray2\">\xE7\xBD\x91\xE7\x9B\x98"
        "\xE8\xB5\x84\xE6\xBA\x90 2026-12-01</span></div>\n"
        "<script>var s_session={\"logId\":\"3921\",\"seqId\":\"3922\",\"sessionId\":\"\"};"
        "</script>\n"
        "<style>.c-container{width:538px;font-size:13px;line-height:1.54}</style>\n";
    std::string out;
    // The loop can overshoot `bytes` by up to one block less a byte, hence the extra block in the
    // reservation.
    out.reserve(bytes + block.size());
    while (out.size() < bytes)
        out += block;
    return out;
}

// The title a test set for hit `number`, if any.
std::string setTitle(const PageContent& content, int number) {
    // hitTitles takes precedence over hitTitle and cycles by number: with three titles, hit 4 gets
    // hitTitles[1]. An empty result means neither is set, and callers then generate the title
    // themselves.
    if (!content.hitTitles.empty())
        return content.hitTitles[static_cast<std::size_t>(number) % content.hitTitles.size()];
    return content.hitTitle;
}

// A hit in the fixed layout: the id is number + 1, and a set hitAddress replaces the generated
// redirect address for every hit. The two layouts differ only in the run of spaces before
// target="_blank".
std::string resultBlock(const PageContent& content, int number) {
    // The indentation of the engine's result links, byte for byte.
    const std::string layout = content.otherLayout ? "\"\n\t\t\n\t             target=\"_blank\"\n"
                                                     "        \t\t\n\t\t>"
                                                   : "\"\n\t\t\n\t\t            target=\"_blank\"\n"
                                                     "        \t\t\n\t\t>";
    return "<div class=\"result c-container\" id=\"" + std::to_string(number + 1) +
           "\"><h3 class=\"t\"><a\n data-click=\"{'F':'778317EA'}\"\n href=\"" +
           (content.hitAddress.empty() ? fakeHitAddress(content.shareHost, number, content.linkHost)
                                       : content.hitAddress) +
           layout +
           (setTitle(content, number).empty()
                ? fakeHitTitle(content.shareHost, content.keyword, number)
                : setTitle(content, number)) +
           "</a></h3><div class=\"c-abstract\">\xE5\x88\x86\xE4\xBA\xAB\xE6\x96\x87\xE4\xBB\xB6 "
           "<em>" +
           content.keyword + "</em> \xE4\xB8\x8B\xE8\xBD\xBD</div></div>\n";
}

} // namespace

// Number 0 gives "<em>kw</em> ... 1 - host", so the visible count is number + 1, the same as the
// block's id.
std::string fakeHitTitle(const std::string& shareHost, const std::string& keyword, int number) {
    return "<em>" + keyword + "</em> \xE8\xB5\x84\xE6\xBA\x90 " + std::to_string(number + 1) +
           " - " + shareHost;
}

std::optional<std::string> fakeRealAddress(const std::string& shareHost, int number) {
    if (number % 3 == 2)
        return std::nullopt; // some hits name no target, as on real pages
    char id[16];
    std::snprintf(id, sizeof id, "Fk%06d", number + 1);
    // Baidu's share ids begin with "1" in the link.
    return "https://" + shareHost + (shareHost.ends_with("baidu.com") ? "/s/1" : "/s/") + id;
}

// Same shape as fakeRealAddress but with "Rd" in place of "Fk", so a hit's resolved target never
// equals its mu target.
std::string fakeResolvedAddress(const std::string& shareHost, int number) {
    char id[16];
    std::snprintf(id, sizeof id, "Rd%06d", number + 1);
    return "https://" + shareHost + (shareHost.ends_with("baidu.com") ? "/s/1" : "/s/") + id;
}

// `url` is the value after "url=", such as "pan.host-3". Splitting at the last '-' lets hosts
// containing hyphens keep them; with no '-', the whole string is the host and the number is 1.
std::string fakeRedirectAnswer(const std::string& url) {
    const std::size_t dash = url.rfind('-');
    const std::string host = url.substr(0, dash);
    const int number = dash == std::string::npos ? 1 : std::atoi(url.c_str() + dash + 1);
    // Checked before the number is used, so "verify-<anything>" always moves to the captcha page.
    if (host == "verify")
        return httpResponse("", "Location: /static/captcha/index.html?from=link\r\n", "302 Found");
    // Example: "h-3" gives number 3, which is odd, so the answer is a 302 to
    // fakeResolvedAddress("h", 2) ending in "Rd000003"; "h-4" gives a 200 page whose script and
    // meta refresh both name the "Rd000004" address.
    const std::string target = fakeResolvedAddress(host, number - 1);
    if (number % 2 == 1)
        return httpResponse("", "Location: " + target + "\r\n", "302 Found");
    return httpResponse("<html><head><script>window.location.replace(\"" + target +
                            "\")</script><noscript><meta http-equiv=\"refresh\" content=\"0;URL='" +
                            target + "'\"></noscript></head><body></body></html>",
                        "Content-Type: text/html;charset=utf-8\r\n");
}

// Only even numbers get a code. The `% 1000` keeps it to three digits so it fits the 8-byte
// buffer: number 1002 gives "c002".
std::optional<std::string> fakeSnippetCode(int number) {
    if (number % 2 != 0)
        return std::nullopt;
    char code[8];
    std::snprintf(code, sizeof code, "c%03d", number % 1000);
    return std::string(code);
}

std::string fakeHitAddress(const std::string& shareHost, int number, const std::string& linkHost) {
    return "http://" + linkHost + "/link?url=" + shareHost + "-" + std::to_string(number + 1);
}

// The padding is split into hits + 1 equal slices, one before each hit and one after the last. For
// example, 1000 bytes with 3 hits gives four slices of at least 250 bytes each, rounded up to
// whole blocks; with 0 hits, all the padding comes after the opening markup.
std::string renderResultsPage(const PageContent& content) {
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" +
                       content.keyword + "</title></head>\n<body>\n<div id=\"content_left\">\n";
    const std::size_t slices = static_cast<std::size_t>(content.hits) + 1;
    for (int i = 0; i < content.hits; ++i) {
        page += padding(content.paddingBytes / slices);
        page += resultBlock(content, content.pageOffset + i);
    }
    page += padding(content.paddingBytes / slices);
    page += "</div>\n<div id=\"page\"><strong><span class=\"pc\">1</span></strong>\n";
    // The next page's pn is pageOffset + 50, whatever the number of hits on this page.
    if (content.nextPage)
        page += "<a href=\"/s?pn=" + std::to_string(content.pageOffset + 50) +
                "\" class=\"n\">\xE4\xB8\x8B\xE4\xB8\x80\xE9\xA1\xB5&gt;</a>\n";
    page += "</div>\n</body></html>\n";
    return page;
}

// The HTML form wraps the keyword in <em>, breaks the line with spaces, wraps the host in a span
// and uses &amp;, &quot; and one hex and one decimal character reference. fakeTodaysTitle is the
// same text after removing tags, turning the break into one space and decoding the references.
std::string fakeTodaysTitleHtml(const std::string& shareHost, const std::string& keyword,
                                int number) {
    return "<em>" + keyword + "</em>\n   \xE8\xB5\x84\xE6\xBA\x90 " + std::to_string(number + 1) +
           " - <span class=\"c-title-host\">" + shareHost +
           "</span> &amp; \xE5\x88\x86\xE4\xBA\xAB &quot;&#x4E2D;&#25991;&quot;";
}

std::string fakeTodaysTitle(const std::string& shareHost, const std::string& keyword, int number) {
    return keyword + " \xE8\xB5\x84\xE6\xBA\x90 " + std::to_string(number + 1) + " - " + shareHost +
           " & \xE5\x88\x86\xE4\xBA\xAB \"\xE4\xB8\xAD\xE6\x96\x87\"";
}

namespace {

// Links that stand around the hits on today's pages: the navigation, related searches, the
// footer. Each its own address, so that nothing can mistake one for another.
std::string otherLinks(int count, int salt) {
    // Each address carries salt * 1000 + i: salt 2 with four links yields rsv_dl values 2000 to
    // 2003.
    std::string out = "<div class=\"s_tab\" id=\"s_tab\">";
    for (int i = 0; i < count; ++i)
        out += "<a href=\"http://www.baidu.com/s?rsv_dl=" + std::to_string(salt * 1000 + i) +
               "&amp;tn=news\" class=\"s-tab-item\">\xE8\xB5\x84\xE8\xAE\xAF</a>\n";
    return out + "</div>\n";
}

// One hit of today's layout; its link's attributes come in one of three orders.
std::string todaysBlock(const PageContent& content, int number) {
    // The link's attribute order cycles by number % 3, and the target (mu) and the code follow
    // their own cycles of three and two. Number 0, for example, gets the first link form, a mu
    // attribute and a code.
    const std::string address = fakeHitAddress(content.shareHost, number, content.linkHost);
    const std::string title = setTitle(content, number).empty()
                                  ? fakeTodaysTitleHtml(content.shareHost, content.keyword, number)
                                  : setTitle(content, number);
    static const char* const links[] = {
        "<a href=\"%A\" target=\"_blank\" data-click=\"{'F':'778717EA'}\">",
        "<a\n   data-click='{\"F\":\"1\"}'\n   target=\"_blank\"\n   href='%A'\n>",
        "<A target=_blank HREF=\"%A\" class=\"\">",
    };
    // Each template holds exactly one "%A", and the hit's redirect address replaces it.
    std::string link = links[number % 3];
    link.replace(link.find("%A"), 2, address);
    const std::optional<std::string> real = fakeRealAddress(content.shareHost, number);
    const std::optional<std::string> code = fakeSnippetCode(number);
    // A set hitSnippets replaces the whole abstract, including the host link and any code.
    return "<div class=\"result c-container xpath-log new-pmd\" srcid=\"1599\" id=\"" +
           std::to_string(number + 1) + "\" tpl=\"se_com_default\"" +
           (real ? " mu=\"" + *real + "\"" : std::string()) +
           " data-op=\"{'y':'F7F9EDF7'}\">\n  <div class=\"c-container\">\n    <h3 "
           "class=\"c-title t t tts-title\">" +
           link + title + "</a></h3>\n    <div class=\"c-abstract\">" +
           (content.hitSnippets.empty()
                ? "<a href=\"http://" + content.shareHost + "/\">" + content.shareHost +
                      "</a> <em>" + content.keyword + "</em> \xE4\xB8\x8B\xE8\xBD\xBD" +
                      (code ? " \xE6\x8F\x90\xE5\x8F\x96\xE7\xA0\x81\xEF\xBC\x9A" + *code
                            : std::string())
                : content
                      .hitSnippets[static_cast<std::size_t>(number) % content.hitSnippets.size()]) +
           "</div>\n  </div>\n</div>\n";
}

} // namespace

// Unlike the fixed layout there is no padding. The hits are surrounded by links instead: 120 in
// the head, 4 after each hit, 10 related and 60 in the footer.
std::string renderTodaysPage(const PageContent& content) {
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" +
                       content.keyword +
                       "_\xE7\x99\xBE\xE5\xBA\xA6\xE6\x90\x9C\xE7\xB4\xA2</title></head>\n"
                       "<body>\n<div id=\"head\">" +
                       otherLinks(120, 1) +
                       "</div>\n"
                       "<div id=\"content_left\">\n";
    for (int i = 0; i < content.hits; ++i) {
        page += todaysBlock(content, content.pageOffset + i);
        page += otherLinks(4, i + 2);
    }
    page += "</div>\n<div id=\"rs\"><h3>\xE7\x9B\xB8\xE5\x85\xB3\xE6\x90\x9C\xE7\xB4\xA2</h3>" +
            otherLinks(10, 999) + "</div>\n<div id=\"page\">\n";
    // Like the fixed layout this links to pageOffset + 50, but it adds rn=50 and a space before
    // "&gt;".
    if (content.nextPage)
        page += "<a href=\"/s?pn=" + std::to_string(content.pageOffset + 50) +
                "&amp;rn=50\" class=\"n\">\xE4\xB8\x8B\xE4\xB8\x80\xE9\xA1\xB5 &gt;</a>\n";
    page += "</div>\n<div id=\"foot\">" + otherLinks(60, 3) + "</div>\n</body></html>\n";
    return page;
}

// `title` is inserted without escaping, so a caller can put markup in it.
std::string renderVerificationPage(const std::string& title) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title>"
           "</head>\n<body><div class=\"timeout\"><div class=\"timeout-img\"></div>"
           "<p class=\"timeout-feedback\">\xE7\xBD\x91\xE7\xBB\x9C\xE4\xB8\x8D\xE7\xBB\x99"
           "\xE5\x8A\x9B\xEF\xBC\x8C\xE8\xAF\xB7\xE7\xA8\x8D\xE5\x90\x8E\xE9\x87\x8D\xE8\xAF\x95"
           "</p><a "
           "href=\"https://www.baidu.com/\">\xE8\xBF\x94\xE5\x9B\x9E\xE9\xA6\x96\xE9\xA1\xB5</a>"
           "</div></body></html>\n";
}

// The link text is 8 MiB of '&' with no terminating ';'.
std::string renderUnendedReferencesPage(const std::string& shareHost) {
    return "<html><body><div id=\"content_left\"><h3 class=\"t\"><a href=\"http://" + shareHost +
           "/s/1\">" + std::string(8u * 1024 * 1024, '&') + "</a></h3></div></body></html>";
}

std::string renderVerificationPageWithHits(const std::string& shareHost) {
    std::string page = renderVerificationPage();
    // renderVerificationPage always writes "</body>", so the find succeeds and the heading lands
    // just before it.
    page.insert(page.find("</body>"),
                "<h3><a href=\"http://" + shareHost + "/s/1\">" + shareHost + "</a></h3>");
    return page;
}

} // namespace shareseek::fake
