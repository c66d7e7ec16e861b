#include "cli/ordered_search.h"

#include "search/channel_results.h"
#include "search/hit_share.h"
#include "search/results_page.h"
#include "search/search_session.h"
#include "search/site_catalogue.h"
#include "search/site_pager.h"
#include "search/verification_page.h"
#include "text/codepage.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

namespace shareseek::cli {
namespace {

using Clock = std::chrono::steady_clock;

// What the site threads and the thread giving the rows share, under one lock.
class SearchState {
public:
    explicit SearchState(const SearchPlan& plan) : plan_(plan), sites_(plan.sites.size()) {
        for (std::size_t i = 0; i < plan.sites.size(); ++i) {
            SiteOutcome& outcome = sites_[i].outcome;
            outcome.siteIndex = plan.sites[i].siteIndex;
            outcome.caption = plan.sites[i].caption;
            outcome.host = plan.sites[i].shareHost;
        }
    }

    // A site's page has been fetched: its hits (none for a page that repeats an earlier one)
    // are held until its turn.
    void deliver(std::size_t site, std::vector<Hit> hits) {
        {
            std::lock_guard lock(mutex_);
            SiteState& state = sites_[site];
            if (state.outcome.pages++ == 0)
                arrivals_.push_back(site);
            state.pages.push_back(std::move(hits));
        }
        changed_.notify_all();
    }

    void finish(std::size_t site, const SitePager& pager, std::chrono::milliseconds elapsed,
                std::vector<std::string> engines) {
        {
            std::lock_guard lock(mutex_);
            SiteState& state = sites_[site];
            pager.judge(state.outcome);
            state.outcome.engines = std::move(engines);
            end(state, elapsed);
        }
        changed_.notify_all();
    }

    // A channel's end: as a site's, except that a preview page with no message is its end
    // and a page that is none is not a preview page.
    void finishChannel(std::size_t site, const SitePager& pager, bool previewPage,
                       std::chrono::milliseconds elapsed) {
        {
            std::lock_guard lock(mutex_);
            SiteState& state = sites_[site];
            judgeChannel(pager, previewPage, state.outcome);
            end(state, elapsed);
        }
        changed_.notify_all();
    }

    // A site that could not go on (its thread could not start, or met an error): whatever
    // pages it delivered stay, and it takes its turn like the others.
    void abort(std::size_t site, Text reason, std::chrono::milliseconds elapsed) {
        {
            std::lock_guard lock(mutex_);
            SiteState& state = sites_[site];
            state.outcome.end = SiteEnd::aborted;
            state.outcome.reason = std::move(reason);
            if (state.outcome.pages == 0)
                arrivals_.push_back(site);
            end(state, elapsed);
        }
        changed_.notify_all();
    }

    // A further page may be asked for: fewer than `parallel` in flight, and the site whose
    // turn it is goes before the sites that fetch ahead (with `parallel` 1, they never do).
    void acquireFetch(std::size_t site) {
        std::unique_lock lock(mutex_);
        const bool ownTurn = turn_ == site;
        if (ownTurn)
            ++turnWaiting_;
        changed_.wait(lock, [&] {
            const bool turn = turn_ == site;
            return inFlight_ < plan_.parallel &&
                   (turn || (plan_.parallel > 1 && turnWaiting_ == 0));
        });
        if (ownTurn)
            --turnWaiting_;
        ++inFlight_;
    }

    void releaseFetch() {
        {
            std::lock_guard lock(mutex_);
            --inFlight_;
        }
        changed_.notify_all();
    }

    // The site whose rows come next, in the order first pages arrived; waits for it.
    std::size_t nextTurn(std::size_t given, const std::function<void()>& tick) {
        std::unique_lock lock(mutex_);
        while (arrivals_.size() <= given) {
            lock.unlock();
            tick();
            lock.lock();
            changed_.wait_for(lock, std::chrono::milliseconds(200),
                              [&] { return arrivals_.size() > given; });
        }
        const std::size_t site = arrivals_[given];
        turn_ = site;
        lock.unlock();
        changed_.notify_all();
        return site;
    }

    // The next page of the site whose turn it is; nothing once it has none left.
    std::optional<std::vector<Hit>> nextPage(std::size_t site, const std::function<void()>& tick) {
        std::unique_lock lock(mutex_);
        SiteState& state = sites_[site];
        while (state.pages.empty() && !state.done) {
            lock.unlock();
            tick();
            lock.lock();
            changed_.wait_for(lock, std::chrono::milliseconds(200),
                              [&] { return !state.pages.empty() || state.done; });
        }
        if (state.pages.empty())
            return std::nullopt;
        std::vector<Hit> page = std::move(state.pages.front());
        state.pages.pop_front();
        return page;
    }

    void countRow(std::size_t site) {
        std::lock_guard lock(mutex_);
        ++sites_[site].outcome.rows;
    }

    Progress progress(Clock::time_point start) {
        std::lock_guard lock(mutex_);
        Progress now{.elapsed = elapsedSince(start)};
        for (const SiteState& state : sites_) {
            (state.done ? now.sitesDone : now.sitesRunning) += 1;
            now.rows += state.outcome.rows;
            now.pages += state.outcome.pages;
        }
        return now;
    }

    std::vector<SiteOutcome> outcomes() {
        std::lock_guard lock(mutex_);
        std::vector<SiteOutcome> all;
        for (const SiteState& state : sites_)
            all.push_back(state.outcome);
        return all;
    }

private:
    struct SiteState {
        std::deque<std::vector<Hit>> pages;
        bool done = false;
        SiteOutcome outcome;
    };

    static void end(SiteState& state, std::chrono::milliseconds elapsed) {
        state.outcome.elapsed = elapsed;
        state.done = true;
    }

    const SearchPlan& plan_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<SiteState> sites_;
    std::vector<std::size_t> arrivals_;
    std::optional<std::size_t> turn_;
    int inFlight_ = 0;
    int turnWaiting_ = 0;
};

// The engines a site asks: the plan's order, or the system's engine alone.
std::vector<EngineChoice> enginesOf(const SearchPlan& plan) {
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
        request.pageOffset = request.pageIndex = 0;
        if (engines.size() > 1 || request.engine)
            asked.emplace_back(engines[engine].name());
        SitePager pager(request.engine ? std::min(plan.maxPages, request.engine->pageCap)
                                       : plan.maxPages);
        if (engine > 0)
            state.acquireFetch(site);
        ResultsPage page = fetchResultsPage(request, matcher);
        if (engine > 0)
            state.releaseFetch();
        for (;;) {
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
        if (!plan.engines.fallBack || !verification || engine + 1 == engines.size()) {
            state.finish(site, pager, elapsedSince(start), std::move(asked));
            return;
        }
    }
}

// A channel: its preview page with the keyword, then older pages while there are any.
void pageThroughChannel(const SearchPlan& plan, std::size_t site, SearchState& state,
                        Clock::time_point start) {
    ChannelRequest request{.host = plan.channelHost,
                           .channel = plan.sites[site].channel,
                           .keyword = plan.keyword,
                           .limits = plan.limits,
                           .proxyAddress = plan.proxyAddress,
                           .proxyEveryHop = true};
    SitePager pager(std::min(plan.maxPages, channelPageCap));
    bool previewPage = true;
    for (bool first = true;; first = false) {
        if (!first)
            state.acquireFetch(site);
        FetchResult fetched = fetchChannelBody(request);
        if (!first)
            state.releaseFetch();
        ChannelResults read = readChannelResults(std::move(fetched));
        previewPage = read.previewPage;
        const bool given = pager.take(std::move(read.page));
        state.deliver(site, given ? pager.last().hits : std::vector<Hit>());
        if (!pager.goesOn())
            break;
        request.before = read.olderBefore;
    }
    state.finishChannel(site, pager, previewPage, elapsedSince(start));
}

// A site's thread: an error inside ends that site alone, as in the window.
void searchSite(const SearchPlan& plan, std::size_t site, SearchState& state) noexcept {
    const Clock::time_point start = Clock::now();
    try {
        if (plan.sites[site].channel.empty())
            pageThroughSite(plan, site, state, start);
        else
            pageThroughChannel(plan, site, state, start);
    } catch (const std::exception& error) {
        state.abort(site, utf8ToText(error.what()), elapsedSince(start));
    } catch (...) {
        state.abort(site, literal(u8"未知错误"), elapsedSince(start));
    }
}

// `hit` with the address its engine's redirect address leads to, as far as it was resolved.
Hit resolvedHit(RedirectResolver& resolver, const Hit& hit) {
    Hit resolved = hit;
    const Resolution resolution = resolver.resolve(textToUtf8(hit.address));
    if (resolution.target)
        resolved.realAddress = utf8ToText(*resolution.target);
    return resolved;
}

// Rows of one share are one row however their addresses differ; other rows by address.
std::string dedupeKey(const Hit& hit, const std::optional<ShareLink>& share) {
    std::string key = share ? "share " : "address ";
    if (!share)
        return key.append(hit.address.view());
    return key.append(shareService(share->kind).name).append(" ").append(share->id);
}

} // namespace

std::thread startThread(std::function<void()> work) {
    return std::thread(std::move(work));
}

int exitStatusOf(const std::vector<SiteOutcome>& outcomes) {
    bool failed = false;
    for (const SiteOutcome& outcome : outcomes) {
        if (outcome.rows > 0)
            return 0;
        failed = failed || siteFailed(outcome.end);
    }
    return failed ? 3 : 1;
}

std::vector<SiteOutcome> runOrderedSearch(const SearchPlan& plan, const SearchCallbacks& callbacks,
                                          const SiteThreadStarter& start) {
    const Clock::time_point begin = Clock::now();
    SearchState state(plan);
    std::vector<std::thread> threads;
    for (std::size_t site = 0; site < plan.sites.size(); ++site) {
        try {
            threads.push_back(start([&plan, site, &state] { searchSite(plan, site, state); }));
        } catch (const std::exception& error) {
            state.abort(
                site, literal(u8"无法启动搜索线程（") + utf8ToText(error.what()) + literal(u8"）"),
                elapsedSince(begin));
        }
    }

    const auto tick = [&] {
        if (callbacks.progress)
            callbacks.progress(state.progress(begin));
    };
    std::optional<RedirectResolver> resolver;
    if (plan.resolve)
        resolver.emplace(
            plan.resolvePace, plan.limits,
            std::vector<std::string>{std::string(verificationHost), std::string(captchaPath)},
            plan.proxyAddress ? std::optional(plan.proxyAddress->bytes()) : std::nullopt);
    std::set<std::string> given;
    int number = 0;
    bool reading = true;
    for (std::size_t turn = 0; turn < plan.sites.size(); ++turn) {
        const std::size_t site = state.nextTurn(turn, tick);
        while (const auto hits = state.nextPage(site, tick)) {
            for (const Hit& hit : *hits) {
                std::optional<ShareLink> share = shareOfHit(hit);
                Hit resolved;
                if (resolver && !share && hit.realAddress.empty()) {
                    resolved = resolvedHit(*resolver, hit);
                    share = shareOfHit(resolved);
                }
                if (!plan.kinds.empty() && (!share || !plan.kinds.contains(share->kind)))
                    continue;
                if (plan.dedupe && !given.insert(dedupeKey(hit, share)).second)
                    continue;
                state.countRow(site);
                const Row row{.number = ++number,
                              .site = plan.sites[site].caption,
                              .title = hit.title,
                              .address = hit.address,
                              .realAddress = resolved.realAddress.empty() ? hit.realAddress
                                                                          : resolved.realAddress,
                              .snippet = hit.snippet,
                              .share = std::move(share),
                              .pageTitle = hit.pageTitle,
                              .pageSnippet = hit.pageSnippet,
                              .time = hit.time};
                reading = reading && (!callbacks.row || callbacks.row(row));
            }
            tick();
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    tick();
    return state.outcomes();
}

} // namespace shareseek::cli
