/*
 * Runs one site's search on its own thread and feeds each page to the shared SearchState.
 * searchSite picks the reader: a service when the site names one, a channel when it names a
 * channel, else result pages through one engine or several in turn. The first fetch goes out at
 * once, every further fetch is bracketed by acquireFetch and releaseFetch, each page is delivered,
 * an empty hit list for a page the pager did not keep, and the matching finish call closes the
 * site. An exception turns into abort, so the site still takes its turn.
 */
#include "cli/site_search.h"

#include "search/channel_results.h"
#include "search/results_page.h"
#include "search/search_session.h"
#include "search/service_results.h"
#include "text/codepage.h"

namespace shareseek::cli {
namespace {

// The engines a site asks: the plan's order, or the system's engine alone.
std::vector<EngineChoice> enginesOf(const SearchPlan& plan) {
    // With no engines listed, one choice with no profile and the plan's search host, so the loop
    // below ends after its first pass.
    if (plan.engines.engines.empty())
        return {{nullptr, plan.searchHost}};
    return plan.engines.engines;
}

// One site: its first page at once, then each further page when a fetch may start; where an
// engine asks for verification and the plan falls back, the same with the next engine.
void pageThroughSite(const SearchPlan& plan, std::size_t site, SearchState& state,
                     Clock::time_point start) {
    RegexMatcher matcher;
    const std::vector<EngineChoice> engines = enginesOf(plan);
    PageRequest request{.shareHost = plan.sites[site].shareHost,
                        .keyword = plan.keyword,
                        .limits = plan.limits,
                        .proxyAddress = plan.proxyAddress,
                        .proxyEveryHop = true};
    std::vector<std::string> asked;
    for (std::size_t engine = 0;; ++engine) {
        request.searchHost = engines[engine].host;
        request.engine = engines[engine].profile;
        // Each engine starts again from page zero with its own pager; pages delivered for earlier
        // engines stay with the site.
        request.pageOffset = request.pageIndex = 0;
        // Names are recorded only when there is a choice or a profile, so a lone default engine
        // leaves the outcome's engine list empty.
        if (engines.size() > 1 || request.engine)
            asked.emplace_back(engines[engine].name());
        // An engine's page cap can only lower the plan's maximum: maxPages 10 with a cap of 5
        // gives 5 pages.
        SitePager pager(request.engine ? std::min(plan.maxPages, request.engine->pageCap)
                                       : plan.maxPages);
        // The first engine's first page goes out at once; a fallback engine's first page waits for
        // a slot like any further page.
        if (engine > 0)
            state.acquireFetch(site);
        ResultsPage page = fetchResultsPage(request, matcher);
        if (engine > 0)
            state.releaseFetch();
        for (;;) {
            // A page the pager does not keep is still delivered with no hits, so the page count
            // rises and a first page still enters the arrival order.
            const bool given = pager.take(std::move(page));
            state.deliver(site, given ? pager.last().hits : std::vector<Hit>());
            if (!pager.goesOn())
                break;
            request.pageOffset = pager.nextOffset();
            request.pageIndex = pager.pages();
            // Only the exchange counts against the pages in flight; reading it is ours alone.
            state.acquireFetch(site);
            FetchResult fetched = fetchResultsBody(request);
            state.releaseFetch();
            page = readResultsPage(std::move(fetched), matcher, request.engine);
        }
        const bool verification = pager.last().verification.has_value();
        // Ends unless the plan falls back, the last page asked for verification and another engine
        // remains; in that case the loop goes on with the next engine.
        if (!plan.engines.fallBack || !verification || engine + 1 == engines.size()) {
            state.finish(site, pager, elapsedSince(start), std::move(asked));
            return;
        }
    }
}

// A channel: its preview page with the keyword, then older pages while there are any.
void pageThroughChannel(const SearchPlan& plan, std::size_t site, SearchState& state,
                        Clock::time_point start) {
    // The list of hosts is passed only when no single channel host is set.
    ChannelRequest request{.host = plan.channelHost,
                           .hosts = plan.channelHost.empty() ? plan.channelHosts : nullptr,
                           .channel = plan.sites[site].channel,
                           .keyword = plan.keyword,
                           .limits = plan.limits,
                           .proxyAddress = plan.proxyAddress,
                           .proxyEveryHop = true};
    // Channels stop at channelPageCap whatever maxPages allows.
    SitePager pager(std::min(plan.maxPages, channelPageCap));
    bool previewPage = true;
    Text hostFailures;
    for (bool first = true;; first = false) {
        if (!first)
            state.acquireFetch(site);
        ChannelResults read = fetchChannelPage(request);
        if (!first)
            state.releaseFetch();
        // Only the last page's preview flag and host failures reach finishChannel.
        previewPage = read.previewPage;
        hostFailures = read.hostFailures;
        const bool given = pager.take(std::move(read.page));
        state.deliver(site, given ? pager.last().hits : std::vector<Hit>());
        if (!pager.goesOn())
            break;
        // The next fetch asks for messages before the point this page gave, moving to older ones.
        request.before = read.olderBefore;
    }
    state.finishChannel(site, pager, previewPage, elapsedSince(start), hostFailures);
}

// A search service: its first page, then further ones while a page is full, up to its cap.
void pageThroughService(const SearchPlan& plan, std::size_t site, SearchState& state,
                        Clock::time_point start) {
    const SearchSite& entry = plan.sites[site];
    ServiceRequest request{.profile = entry.service.get(),
                           .host = entry.serviceHost,
                           .keyword = plan.keyword,
                           .limits = plan.limits,
                           .proxyAddress = plan.proxyAddress,
                           .proxyEveryHop = true};
    // The service's own page cap can only lower the plan's maximum.
    SitePager pager(std::min(plan.maxPages, entry.service->pageCap));
    bool readable = false;
    for (bool first = true;; first = false) {
        if (!first)
            state.acquireFetch(site);
        ServiceResults read = fetchServicePage(request);
        if (!first)
            state.releaseFetch();
        // As with channels, only the last page's readable flag reaches finishService.
        readable = read.readable;
        const bool given = pager.take(std::move(read.page));
        state.deliver(site, given ? pager.last().hits : std::vector<Hit>());
        if (!pager.goesOn())
            break;
        // Service pages are asked for by number, one higher each time.
        ++request.page;
    }
    state.finishService(site, pager, readable, elapsedSince(start));
}

} // namespace

// Every exception is caught inside, so none leaves the thread and the noexcept holds.
void searchSite(const SearchPlan& plan, std::size_t site, SearchState& state) noexcept {
    const Clock::time_point start = Clock::now();
    try {
        if (plan.sites[site].service)
            pageThroughService(plan, site, state, start);
        else if (plan.sites[site].channel.empty())
            pageThroughSite(plan, site, state, start);
        else
            pageThroughChannel(plan, site, state, start);
    } catch (const std::exception& error) {
        // The exception's message is read as UTF-8 into the site's reason.
        state.abort(site, utf8ToText(error.what()), elapsedSince(start));
    } catch (...) {
        // A thrown value that is no std::exception gets a fixed reason text.
        state.abort(site, literal(u8"未知错误"), elapsedSince(start));
    }
}

} // namespace shareseek::cli
