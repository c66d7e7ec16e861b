#pragma once

#include "checks/verdict.h"
#include "search/channel_health.h"
#include "search/channel_hosts.h"
#include "search/engine_order.h"
#include "search/site_outcome.h"
#include "shares/redirect_resolver.h"
#include "shares/share_link.h"
#include "sources/json_service.h"
#include "text/text.h"
#include "web/http_limits.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

// The window's search without the window, and faster where it may be: every site's first
// page is fetched at once; the sites then give their rows one after another, in the order
// their first pages arrived, each site's rows in page order, numbered across sites, as in
// the window. While one site gives its rows, the further pages of the sites waiting may be
// fetched ahead, at most `parallel` at a time, and held until their site's turn: the rows
// are the same, only sooner. With `parallel` 1 only the site whose turn it is fetches, as
// the window does.
namespace shareseek::cli {

struct SearchSite {
    int siteIndex = 0;
    Text caption; // the check box's caption, or the extra host, or the channel's name
    Text shareHost;
    // A public channel's name: its preview pages are read instead of an engine's.
    std::string channel;
    // A search service that answers in JSON, asked at `serviceHost`, instead of an engine.
    std::shared_ptr<const JsonServiceProfile> service;
    std::string serviceHost;
};

struct SearchPlan {
    std::string searchHost;
    // The engines each site asks, in order; empty: the system's engine at `searchHost` alone.
    EngineOrder engines;
    Text keyword;
    std::vector<SearchSite> sites;
    int maxPages = 0; // per site, at most the page cap
    int parallel = 1; // further pages in flight at once
    // Leave out a row of a share already given (the same kind and id), or, for a row that is
    // no share link, of an address already given.
    bool dedupe = false;
    // Keep only rows of shares of these kinds; every row when empty.
    std::set<ShareKind> kinds;
    // Resolve the engine's redirect address of each row whose page named no target, one
    // request at a time, `resolvePace` apart.
    bool resolve = false;
    ResolverPace resolvePace;
    HttpLimits limits;
    std::optional<Text> proxyAddress;
    // Where channels' preview pages are asked: a test's server alone, or (empty) under each of
    // `channelHosts`' names in turn.
    std::string channelHost;
    std::shared_ptr<ChannelHosts> channelHosts = std::make_shared<ChannelHosts>();
    // How each channel has done: dead ones are skipped, every search recorded; none: neither.
    std::shared_ptr<ChannelHealthStore> channelHealth;
};

struct Row {
    int number = 0;
    Text site; // the site's caption
    Text title;
    Text address;
    // Beside the system's row: what the page told of the hit, and the share it points to.
    Text realAddress;
    Text snippet;
    std::optional<ShareLink> share;
    // The page's own UTF-8 text of the title and snippet, where known (every character kept).
    std::string pageTitle, pageSnippet;
    // When a channel's message was posted, or the date an engine printed at the start of the
    // snippet (ISO 8601); empty when neither is known.
    std::string time;
    // Relevance to the keyword (0-100), and whether the row shares anything with it at all.
    std::optional<int> score;
    bool relevant = true;
    // A search service's size and file count, where it tells them.
    std::string size;
    int files = -1;
    // Whether its share is still there, once asked (--check).
    std::optional<CheckVerdict> check;
};

struct Progress {
    int sitesDone = 0;
    int sitesRunning = 0;
    int rows = 0;
    int pages = 0;
    std::chrono::milliseconds elapsed{0};
};

struct SearchCallbacks {
    // Each row as soon as it is known, in order. Returning false stops giving rows (the
    // reader has gone); the search still ends cleanly.
    std::function<bool(const Row&)> row;
    // Now and then, and whenever a page has been given.
    std::function<void(const Progress&)> progress;
};

// Starts a site's thread; throws when it cannot.
using SiteThreadStarter = std::function<std::thread(std::function<void()> work)>;
std::thread startThread(std::function<void()> work);

// Runs the whole search and returns every site's outcome, in the order of `plan.sites`. A site
// whose thread cannot start, or whose search meets an error, ends alone ("aborted").
std::vector<SiteOutcome> runOrderedSearch(const SearchPlan& plan, const SearchCallbacks& callbacks,
                                          const SiteThreadStarter& start = startThread);

// The exit status a search comes to: 0 some row found; 1 no row, every site answered; 3 no
// row, some site failed (verification, network, or it could not go on).
int exitStatusOf(const std::vector<SiteOutcome>& outcomes);

} // namespace shareseek::cli
