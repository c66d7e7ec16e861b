/*
 * Renders channel preview pages in the preview layout and serves them from a loopback server, one
 * connection's requests handled in a loop. The handler reads the request target, then picks one
 * answer: a parked page, a page with no preview, a redirect, an empty search result, or a page of
 * messages whose id range comes from "before=". Each message embeds the links and codes of the
 * fakeMessage helpers, so a test can compare what it parses against them.
 */
#include "fake_engine/fake_channels.h"

#include "text/percent_encoding.h"

#include <algorithm>
#include <cstdlib>

namespace shareseek::fake {

// The id joins the channel's first three characters to 1000 + number, e.g. channel "movies",
// message 4 → "mov1004", so ids differ across channels and messages; a channel shorter than three
// characters is used whole.
std::string fakeMessageLink(const std::string& channel, int number, int which) {
    const std::string id = channel.substr(0, 3) + std::to_string(1000 + number);
    switch (which) {
    case 0:
        return std::string("https://pan.quark.cn/s/q").append(id);
    case 1:
        return std::string("https://www.alipan.com/s/a").append(id);
    default:
        return std::string("https://pan.baidu.com/s/1b")
            .append(id)
            .append("?pwd=p")
            .append(std::to_string(100 + number));
    }
}

// The codes match the links: which 0 gives "q" + (100 + number), which 1 gives no code, and the
// default gives the same "p…" that its link carries as pwd, e.g. message 4 → "p104".
std::string fakeMessageCode(const std::string&, int number, int which) {
    switch (which) {
    case 0:
        return std::string("q").append(std::to_string(100 + number));
    case 1:
        return {};
    default:
        return std::string("p").append(std::to_string(100 + number));
    }
}

// The rendered page writes these words with a bold tag, "&amp;" and three spaces, so its text
// equals this title only once tags are dropped, the entity decoded and the spaces collapsed.
std::string fakeMessageTitle(const std::string& channel, int number) {
    return std::string("电影 ").append(channel).append(" & 合集 ").append(std::to_string(number));
}

namespace {

// A message that has nothing to do with any search (a pinned notice with a link of its own): the
// channel's page without a search shows it, its search never does.
std::string unrelatedMessage(const std::string& channel, int id) {
    // The post id 9000 + id keeps notices apart from message ids below 9000, and the notice link
    // "notice<n>" shares no id with any message link.
    const std::string n = std::to_string(id);
    return std::string("<div class=\"tgme_widget_message_wrap js-widget_message_wrap\"><div "
                       "class=\"tgme_widget_message js-widget_message\" data-post=\"")
        .append(channel)
        .append("/")
        .append(std::to_string(9000 + id))
        .append("\"><div class=\"tgme_widget_message_text js-message_text\">置顶公告 ")
        .append(n)
        .append(" https://pan.quark.cn/s/notice")
        .append(n)
        .append("</div></div></div>\n");
}

} // namespace

std::string renderChannelPage(const std::string& channel, int firstId, int lastId,
                              bool unsearched) {
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
    page.append(channel).append(" – Telegram</title></head><body>\n");
    page.append("<section class=\"tgme_channel_history js-message_history\">\n");
    // The older-page link asks for before=firstId+1, which the server turns into last = firstId;
    // with 2 pages of 3, the first page shows ids 4..6 and links before=4, which gives ids 1..3
    // and no further link.
    if (firstId > 0)
        page.append("<div class=\"tme_messages_more_wrap\"><a class=\"tme_messages_more "
                    "js-messages_more\" data-before=\"")
            .append(std::to_string(firstId + 1))
            .append("\" href=\"/s/")
            .append(channel)
            .append("?before=")
            .append(std::to_string(firstId + 1))
            .append("\"></a></div>\n");
    // Ids run upward, so the newest message comes last on the page.
    for (int id = firstId + 1; id <= lastId; ++id) {
        const std::string n = std::to_string(id);
        page.append("<div class=\"tgme_widget_message_wrap js-widget_message_wrap\"><div "
                    "class=\"tgme_widget_message text_not_supported_wrap js-widget_message\" "
                    "data-post=\"")
            .append(channel)
            .append("/")
            .append(n)
            .append("\"><div class=\"tgme_widget_message_text js-message_text\" dir=\"auto\">")
            .append("<b>电影</b> ")
            .append(channel)
            .append(" &amp;   合集 ")
            .append(n)
            .append("<br/>链接：<a href=\"")
            .append(fakeMessageLink(channel, id, 0))
            .append("\" target=\"_blank\">")
            .append(fakeMessageLink(channel, id, 0))
            .append("</a> 提取码：")
            .append(fakeMessageCode(channel, id, 0))
            .append("<br/>备用 ")
            .append(fakeMessageLink(channel, id, 1))
            .append("<br/><a href=\"")
            .append(fakeMessageLink(channel, id, 2))
            .append("\">百度网盘</a></div><div class=\"tgme_widget_message_footer\"><a "
                    "class=\"tgme_widget_message_date\" href=\"https://t.me/")
            .append(channel)
            .append("/")
            .append(n)
            .append("\"><time datetime=\"2026-11-")
            .append(std::to_string(10 + id % 20))
            .append("T08:00:00+00:00\" class=\"time\">08:00</time></a></div></div></div>\n");
        // Only a page asked without q= gets notices, so a search never shows one.
        if (unsearched)
            page.append(unrelatedMessage(channel, id));
    }
    return page.append("</section></body></html>\n");
}

// The handler reads shape_ and requests_, which the class declares before server_, so both exist
// before the server can take a request.
FakeChannels::FakeChannels(ChannelShape shape)
    : shape_(shape), server_([this](Connection& c) {
          while (const auto request = c.readRequest()) {
              // Every request is counted, parked and refused ones included.
              ++requests_;
              // The Host line must equal onlyUnder exactly, so a Host that adds a port or differs
              // in case gets the parked page.
              if (!shape_.onlyUnder.empty() &&
                  request->find("\r\nHost: " + shape_.onlyUnder + "\r\n") == std::string::npos) {
                  c.send(httpResponse("<html><head><title>This domain is on hold</title></head>"
                                      "<body>parked</body></html>",
                                      "Content-Type: text/html\r\n"));
                  continue;
              }
              const std::size_t space = request->find(' ');
              const std::string target =
                  request->substr(space + 1, request->find(' ', space + 1) - space - 1);
              if (!target.starts_with("/s/")) { // the channel's own page
                  c.send(httpResponse("<html><head><title>Telegram</title></head><body>"
                                      "<div class=\"tgme_page\">no preview</div></body></html>",
                                      "Content-Type: text/html\r\n"));
                  continue;
              }
              const std::string channel = target.substr(3, target.find('?') - 3);
              // The redirect points to "/nosuch", which lacks the "/s/" prefix, so following it
              // yields the no-preview page.
              if (channel == "nosuch") {
                  c.send(httpResponse("", std::string("Location: /").append(channel).append("\r\n"),
                                      "302 Found"));
                  continue;
              }
              // The preview page's own search: without one, every message of the channel;
              // with one, the messages whose words hold it (all of ours but the notices hold
              // "电影" and "合集", none holds anything else).
              const std::size_t q = target.find("q=");
              const std::string keyword =
                  q == std::string::npos
                      ? ""
                      : percentDecode(target.substr(q + 2, target.find('&', q) - q - 2));
              // A word other than the two the messages hold gets a page with no messages and no
              // older-page link, as renderChannelPage(channel, 0, 0) gives.
              if (q != std::string::npos && keyword != "电影" && keyword != "合集") {
                  c.send(httpResponse(renderChannelPage(channel, 0, 0),
                                      "Content-Type: text/html; charset=utf-8\r\n"));
                  continue;
              }
              const int newest = shape_.pages * shape_.messagesPerPage;
              const std::size_t before = target.find("before=");
              // atoi stops at the first non-digit; the cap at newest means a before= beyond the
              // newest still gives the newest page, and before=1 gives last 0, an empty page.
              const int last = before == std::string::npos
                                   ? newest
                                   : std::min(newest, std::atoi(target.c_str() + before + 7) - 1);
              // With 6 messages of 3 per page and before=3, last is 2 and first is clamped to 0,
              // so ids 1..2 are shown.
              const int first = std::max(0, last - shape_.messagesPerPage);
              c.send(httpResponse(renderChannelPage(channel, first, last, q == std::string::npos),
                                  "Content-Type: text/html; charset=utf-8\r\n"));
          }
      }) {}

} // namespace shareseek::fake
