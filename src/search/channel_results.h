#pragma once

#include "search/channel_hosts.h"
#include "search/results_page.h"
#include "search/site_pager.h"
#include "sources/channel_page.h"

#include <memory>
#include <optional>
#include <string>

// A public channel's preview pages as a site's results pages: the window's workers and the
// command line both page through a channel this way.
namespace shareseek {

struct ChannelRequest {
    // Where the pages are asked: under each of `hosts`' names in turn, else at `host` alone.
    std::string host = "t.me";
    std::shared_ptr<ChannelHosts> hosts;
    std::string channel;
    Text keyword;
    std::optional<std::string> before; // the older page's "before=", none for the newest
    HttpLimits limits;
    std::optional<Text> proxyAddress;
    bool proxyEveryHop = false;
};

struct ChannelResults {
    ResultsPage page; // every share link of every message a hit
    std::optional<std::string> olderBefore;
    bool previewPage = false;
    // When no name gave a preview page and one failed to answer: every name with its reason.
    Text hostFailures;
};

// The page's exchange alone (all the network time), then its reading.
FetchResult fetchChannelBody(const ChannelRequest& request);
ChannelResults readChannelResults(FetchResult fetched);

// The page at the pinned host, or under each name in turn until one answers with a preview
// page; that name is asked first from then on. Said by their reasons when every name failed.
ChannelResults fetchChannelPage(const ChannelRequest& request);

// The rows of a channel's page: every share link of every message, titled by its message's
// first line, with the code beside its link and the message's time.
std::vector<Hit> hitsOfChannelPage(const ChannelPage& page);

// How a channel's search ended: as a site's, except that a preview page with no message is
// its end, while a page that is no preview page is unreadable; a network failure under every
// name is said with each name's reason.
void judgeChannel(const SitePager& pager, bool previewPage, SiteOutcome& outcome,
                  const Text& hostFailures = Text());

// Older pages of a channel read at most.
inline constexpr int channelPageCap = 10;

} // namespace shareseek
