#include "search/channel_results.h"

#include "shares/share_link.h"
#include "text/codepage.h"

namespace shareseek {

FetchResult fetchChannelBody(const ChannelRequest& request) {
    return fetchWithStatus(Text(channelPageAddress(request.host, request.channel,
                                                   textToUtf8(request.keyword), request.before)),
                           request.limits, request.proxyAddress, request.proxyEveryHop);
}

ChannelResults readChannelResults(FetchResult fetched) {
    const ChannelPage read = readChannelPage(fetched.body, fetched.status.finalAddress.view());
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
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

} // namespace

std::vector<Hit> hitsOfChannelPage(const ChannelPage& page) {
    std::vector<Hit> hits;
    for (const ChannelMessage& message : page.messages) {
        const std::string snippet = snippetOf(message.text);
        for (const MessageLink& link : message.links) {
            if (!recogniseShareLink(link.address))
                continue;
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

void judgeChannel(const SitePager& pager, bool previewPage, SiteOutcome& outcome) {
    pager.judge(outcome);
    if (outcome.end == SiteEnd::unreadablePage && previewPage)
        outcome.end = SiteEnd::noNextPage;
}

} // namespace shareseek
