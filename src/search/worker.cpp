#include "search/worker.h"

#include "search/channel_results.h"
#include "search/hit_share.h"
#include "search/results_page.h"
#include "search/row_count.h"
#include "search/service_results.h"
#include "search/site_catalogue.h"
#include "search/site_pager.h"
#include "text/codepage.h"
#include "text/numbers.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace shareseek {
namespace {

using namespace control;
using Clock = std::chrono::steady_clock;

std::optional<Text> asText(const std::optional<std::string>& proxy) {
    return proxy ? std::optional(Text(*proxy)) : std::nullopt;
}

// The keyword is read from the box anew for every page. The user's proxy, where they chose it
// for engines too, carries every hop.
ResultsPage fetchPage(SearchSession& session, RegexMatcher& matcher, const WorkerSite& site,
                      const EngineChoice& engine, const SitePager& pager) {
    const std::optional<std::string> proxy = session.network.get().engineProxy();
    return fetchResultsPage({.searchHost = engine.host,
                             .shareHost = site.shareHost,
                             .keyword = session.controls->text(编辑框1),
                             .pageOffset = pager.nextOffset(),
                             .engine = engine.profile,
                             .pageIndex = pager.pages(),
                             .limits = session.environment.limits,
                             .proxyAddress = asText(proxy),
                             .proxyEveryHop = proxy.has_value()},
                            matcher);
}

// The engines this site asks: the session's order, or the system's engine alone.
std::vector<EngineChoice> enginesOf(const SearchSession& session, bool& fallBack) {
    const EngineOrder order = session.engineOrder.get();
    fallBack = order.fallBack;
    if (order.engines.empty())
        return {{nullptr, session.environment.searchHost}};
    return order.engines;
}

// Beside the system's three cells: the share the hit points to, as far as its page tells,
// and its snippet.
void showShare(Controls& controls, int row, const Hit& hit) {
    if (!hit.snippet.empty())
        controls.setCell(超级列表框1, row, column::摘要, hit.snippet);
    const std::optional<ShareLink> share = shareOfHit(hit);
    if (!share && hit.realAddress.empty())
        return;
    if (share) {
        controls.setCell(超级列表框1, row, column::网盘,
                         literal(shareService(share->kind).caption));
        controls.setCell(超级列表框1, row, column::提取码, Text(share->code));
    }
    controls.setCell(超级列表框1, row, column::真实地址,
                     hit.realAddress.empty() ? Text(share->canonical) : hit.realAddress);
}

void appendHits(SearchSession& session, const std::vector<Hit>& hits) {
    Controls& controls = *session.controls;
    for (const Hit& hit : hits) {
        const std::int32_t number = session.rowCounter.fetch_add(1) + 1;
        const int row = controls.appendRow(超级列表框1);
        controls.setCell(超级列表框1, row, 0, decimalText(number));
        controls.setCell(超级列表框1, row, 1, hit.title);
        // The page's own words where code page 936 lost some of them (Hangul, emoji, ...);
        // read back, the cell still gives the system's text.
        if (!hit.pageTitle.empty() && hit.pageTitle != textToUtf8(hit.title))
            controls.setCellUtf8(超级列表框1, row, 1, hit.pageTitle);
        controls.setCell(超级列表框1, row, 2, hit.address);
        showShare(controls, row, hit);
        controls.repaintNow(超级列表框1);
        showRowCount(controls);
    }
}

// Takes one page of a source into the list: its rows, and the pages, rows and time so far into
// the outcome, written at once. Whether the source has another page to ask.
bool takePage(SearchSession& session, SitePager& pager, ResultsPage page, SiteOutcome& outcome,
              const OutcomeSlot& slot, Clock::time_point start, int pagesBefore = 0) {
    if (pager.take(std::move(page))) {
        appendHits(session, pager.last().hits);
        outcome.rows += static_cast<int>(pager.last().hits.size());
    }
    outcome.pages = pagesBefore + pager.pages();
    outcome.elapsed = elapsedSince(start);
    slot.write(outcome);
    return pager.goesOn();
}

// How many pages a site asks of an engine.
int pagesFor(const EngineChoice& engine) {
    return engine.profile ? std::min(maxPagesPerSite, engine.profile->pageCap) : maxPagesPerSite;
}

// The first page without the lock; then, holding it, its rows, every further page (of the
// next engine too, where one asks for verification) and the end steps.
void searchSite(SearchSession& session, const Text& parameter, const OutcomeSlot& slot,
                SiteOutcome& outcome) {
    RegexMatcher matcher;
    const WorkerSite site = parseWorkerParameter(parameter);
    const Clock::time_point start = Clock::now();
    bool fallBack = false;
    const std::vector<EngineChoice> engines = enginesOf(session, fallBack);
    auto pager = std::make_unique<SitePager>(pagesFor(engines.front()));
    ResultsPage page = fetchPage(session, matcher, site, engines.front(), *pager);
    const std::lock_guard lock(session.resultLock);
    int pagesBefore = 0;
    for (std::size_t engine = 0;; ++engine) {
        if (engines.size() > 1 || engines.front().profile)
            outcome.engines.emplace_back(engines[engine].name());
        for (;;) {
            if (!takePage(session, *pager, std::move(page), outcome, slot, start, pagesBefore))
                break;
            page = fetchPage(session, matcher, site, engines[engine], *pager);
        }
        pager->judge(outcome);
        // An engine that asks for verification hands the site on to the next one.
        if (!fallBack || outcome.end != SiteEnd::verification || engine + 1 == engines.size())
            break;
        pagesBefore = outcome.pages;
        pager = std::make_unique<SitePager>(pagesFor(engines[engine + 1]));
        page = fetchPage(session, matcher, site, engines[engine + 1], *pager);
    }
    slot.write(outcome);
    endSteps(*session.controls);
}

ChannelResults fetchChannel(SearchSession& session, const std::string& channel,
                            const std::optional<std::string>& before) {
    const std::string& pinned = session.environment.channelHost;
    return fetchChannelPage({.host = pinned,
                             .hosts = pinned.empty() ? session.channelHosts : nullptr,
                             .channel = channel,
                             .keyword = session.controls->text(编辑框1),
                             .before = before,
                             .limits = session.environment.limits,
                             .proxyAddress = asText(session.network.get().proxy),
                             .proxyEveryHop = true});
}

// A channel as a site: its newest page without the lock; then, holding it, its rows, every
// older page and the end steps.
void searchChannel(SearchSession& session, const std::string& channel, const OutcomeSlot& slot,
                   SiteOutcome& outcome) {
    const Clock::time_point start = Clock::now();
    SitePager pager(channelPageCap);
    ChannelResults read = fetchChannel(session, channel, std::nullopt);
    const std::lock_guard lock(session.resultLock);
    for (;;) {
        const std::optional<std::string> older = read.olderBefore;
        const bool previewPage = read.previewPage;
        const Text hostFailures = read.hostFailures;
        if (!takePage(session, pager, std::move(read.page), outcome, slot, start)) {
            judgeChannel(pager, previewPage, outcome, hostFailures);
            if (session.channelHealth)
                session.channelHealth->record(channel, outcome, secondsNow());
            break;
        }
        read = fetchChannel(session, channel, older);
    }
    slot.write(outcome);
    endSteps(*session.controls);
}

// A search service as a site: its first page without the lock; then, holding it, its rows,
// every further page and the end steps.
void searchService(SearchSession& session, const JsonServiceProfile& service,
                   const OutcomeSlot& slot, SiteOutcome& outcome) {
    const Clock::time_point start = Clock::now();
    const auto host = session.environment.serviceHosts.find(service.name);
    ServiceRequest request{.profile = &service,
                           .host = host == session.environment.serviceHosts.end() ? service.host
                                                                                  : host->second,
                           .keyword = session.controls->text(编辑框1),
                           .limits = session.environment.limits,
                           .proxyAddress = asText(session.network.get().engineProxy()),
                           .proxyEveryHop = session.network.get().forEngines};
    SitePager pager(service.pageCap);
    ServiceResults read = fetchServicePage(request);
    const std::lock_guard lock(session.resultLock);
    for (;;) {
        const bool readable = read.readable;
        if (!takePage(session, pager, std::move(read.page), outcome, slot, start)) {
            judgeService(pager, readable, outcome);
            break;
        }
        ++request.page;
        read = fetchServicePage(request);
    }
    slot.write(outcome);
    endSteps(*session.controls);
}

// The end steps of a worker that met an error, so that the filter is usable again.
void endAfterError(SearchSession& session) noexcept {
    try {
        const std::lock_guard lock(session.resultLock);
        endSteps(*session.controls);
    } catch (...) {
        // Nothing more can be done for this site; the others go on.
    }
}

// The one who starts a worker counts it among the running ones; the worker uncounts itself
// when its last step is done.
struct RunningWorker {
    explicit RunningWorker(SearchSession& s) : session(s) {}
    ~RunningWorker() { --session.runningWorkers; }
    SearchSession& session;
};

} // namespace

void endSteps(Controls& controls) {
    showRowCount(controls);
    controls.setEnabled(编辑框2, true);
    controls.setVisible(超级按钮1, true);
}

namespace {

// Runs `search` as a worker: an error inside ends it alone, said in its outcome, and its end
// steps still run.
template <class Search>
void runWorker(const std::shared_ptr<SearchSession>& session, const OutcomeSlot& slot,
               Search search) {
    const RunningWorker running(*session);
    SiteOutcome outcome = slot.table ? slot.table->at(slot.entry) : SiteOutcome{};
    try {
        search(outcome);
    } catch (const std::exception& error) {
        outcome.end = SiteEnd::aborted;
        outcome.reason = utf8ToText(error.what());
        slot.write(outcome);
        endAfterError(*session);
    } catch (...) {
        outcome.end = SiteEnd::aborted;
        outcome.reason = literal(u8"未知错误");
        slot.write(outcome);
        endAfterError(*session);
    }
}

} // namespace

// A worker thread owns no windows and has no window messages of its own, so it has nothing
// to yield to between rows.
void runSearchWorker(std::shared_ptr<SearchSession> session, Text parameter, OutcomeSlot slot) {
    runWorker(session, slot,
              [&](SiteOutcome& outcome) { searchSite(*session, parameter, slot, outcome); });
}

void runServiceWorker(std::shared_ptr<SearchSession> session,
                      std::shared_ptr<const JsonServiceProfile> service, OutcomeSlot slot) {
    runWorker(session, slot,
              [&](SiteOutcome& outcome) { searchService(*session, *service, slot, outcome); });
}

void runChannelWorker(std::shared_ptr<SearchSession> session, std::string channel,
                      OutcomeSlot slot) {
    runWorker(session, slot,
              [&](SiteOutcome& outcome) { searchChannel(*session, channel, slot, outcome); });
}

} // namespace shareseek
