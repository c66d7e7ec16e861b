/*
 * Turns a public channel's preview pages into a site's results pages. A page is fetched at one
 * host or under each host name in turn, then read into messages. Each share link of each message
 * becomes a hit, carrying a snippet of its message. judgeChannel then settles how the search
 * ended, from the pager's judgement, the host failures gathered while fetching and whether the
 * page was a preview page.
 */
#include "search/channel_results.h"

#include "search/outcome_text.h"
#include "shares/share_link.h"
#include "text/codepage.h"

namespace shareseek {

FetchResult fetchChannelBody(const ChannelRequest& request) {
    // The single-host path asks at request.host with no extra header lines.
    return fetchWithStatus(Text(channelPageAddress(request.host, request.channel,
                                                   textToUtf8(request.keyword), request.before)),
                           withinParserReach(request.limits), request.proxyAddress,
                           request.proxyEveryHop);
}

ChannelResults readChannelResults(FetchResult fetched) {
    // The page is read against the address the exchange finally reached, not the one asked.
    const ChannelPage read = readChannelPage(fetched.body, fetched.status.finalAddress.view());
    // There is a next page only when the page names an older "before=" value.
    return {.page = {.hits = hitsOfChannelPage(read),
                     .nextPage = read.olderBefore.has_value(),
                     .status = std::move(fetched.status)},
            .olderBefore = read.olderBefore,
            .previewPage = read.previewPage};
}

namespace {

// A row's snippet: the message's beginning, cut between characters. Every row of a message
// would otherwise hold the whole message again.
constexpr std::size_t maxSnippetBytes = 1024;

std::string snippetOf(const std::string& text) {
    if (text.size() <= maxSnippetBytes)
        return text;
    std::size_t cut = maxSnippetBytes;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut falls on a character's first
    // byte. If a three-byte character starts at byte 1023, byte 1024 is a continuation, the cut
    // moves to 1023, and the snippet is 1023 bytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

} // namespace

ChannelResults fetchChannelPage(const ChannelRequest& request) {
    // Without a host list, or with an empty one, the pinned host is asked once.
    if (!request.hosts || request.hosts->order().empty())
        return readChannelResults(fetchChannelBody(request));
    const std::vector<std::string> names = request.hosts->order();
    std::optional<ChannelResults> firstAnswer;
    Text reasons;
    bool unanswered = false;
    // Names are tried in order. The first one whose exchange succeeds with a preview page is
    // remembered through worked() and returned at once; otherwise every name is asked.
    for (const std::string& name : names) {
        ChannelRequest asked = request;
        asked.host = request.hosts->addressOf(name);
        // A mapped name is asked at its test server, which sees the name as a browser's
        // request would show it.
        const Text headers = request.hosts->mapped(name) ? Text("Host: " + name) : Text();
        ChannelResults read = readChannelResults(fetchWithStatus(
            Text(channelPageAddress(asked.host, asked.channel, textToUtf8(asked.keyword),
                                    asked.before)),
            withinParserReach(asked.limits), asked.proxyAddress, asked.proxyEveryHop, headers));
        if (read.previewPage && read.page.status.succeeded()) {
            request.hosts->worked(name);
            return read;
        }
        // A name that answered with something other than a preview page and a name whose exchange
        // failed each get their own reason. A failure with no text of its own gets a fixed one.
        const bool answered = read.page.status.succeeded();
        unanswered = unanswered || !answered;
        Text reason =
            answered ? literal(u8"不是频道预览页") : exchangeFailureText(read.page.status);
        if (reason.empty())
            reason = literal(u8"服务器没有回答");
        // Reasons are joined as "name: reason" with "; " between them, e.g. "t.me: A; telegram.me:
        // B".
        reasons += Text(reasons.empty() ? "" : "; ") + Text(name) + Text(": ") + reason;
        // The first name's result is what gets returned when no name gives a preview page, so its
        // status and hits stand for the channel.
        if (!firstAnswer)
            firstAnswer = std::move(read);
    }
    // A channel that shows no preview under any name is the channel's own doing; a name
    // that did not answer makes it the network's.
    if (unanswered)
        firstAnswer->hostFailures = reasons;
    return std::move(*firstAnswer);
}

std::vector<Hit> hitsOfChannelPage(const ChannelPage& page) {
    std::vector<Hit> hits;
    for (const ChannelMessage& message : page.messages) {
        const std::string snippet = snippetOf(message.text);
        // A message with several share links gives one hit per link, all with the same title,
        // snippet and time. Links that are not share links are passed over.
        for (const MessageLink& link : message.links) {
            if (!recogniseShareLink(link.address))
                continue;
            // codeJudged makes shareOfHit take the link's own code as it is, without searching the
            // title or snippet.
            hits.push_back({.title = utf8ToText(message.title),
                            .address = Text(link.address),
                            .realAddress = Text(link.address),
                            .snippet = utf8ToText(snippet),
                            .pageTitle = message.title,
                            .pageSnippet = snippet,
                            .code = link.code,
                            .time = message.time,
                            .codeJudged = true});
        }
    }
    return hits;
}

void judgeChannel(const SitePager& pager, bool previewPage, SiteOutcome& outcome,
                  const Text& hostFailures) {
    // The pager judges first. Host failures then override whatever end it chose, and only without
    // them does an unreadable preview page become the end of the pages.
    pager.judge(outcome);
    if (!hostFailures.empty()) {
        outcome.end = SiteEnd::networkFailure;
        outcome.reason = hostFailures;
        return;
    }
    if (outcome.end == SiteEnd::unreadablePage && previewPage)
        outcome.end = SiteEnd::noNextPage;
}

} // namespace shareseek
