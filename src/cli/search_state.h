#pragma once

#include "cli/ordered_search.h"
#include "search/site_pager.h"

#include <condition_variable>
#include <deque>
#include <mutex>

// What the site threads and the thread giving the rows share, under one lock: each site's
// pages until its turn, the order first pages arrived in, and the fetches in flight.
namespace shareseek::cli {

using Clock = std::chrono::steady_clock;

class SearchState {
public:
    explicit SearchState(const SearchPlan& plan);

    // A site's page has been fetched: its hits (none for a page that repeats an earlier one)
    // are held until its turn.
    void deliver(std::size_t site, std::vector<Hit> hits);
    void finish(std::size_t site, const SitePager& pager, std::chrono::milliseconds elapsed,
                std::vector<std::string> engines);
    // A channel's end: as a site's, except that a preview page with no message is its end
    // and a page that is none is not a preview page.
    void finishChannel(std::size_t site, const SitePager& pager, bool previewPage,
                       std::chrono::milliseconds elapsed, const Text& hostFailures = Text());
    // A site that could not go on (its thread could not start, or met an error): whatever
    // pages it delivered stay, and it takes its turn like the others.
    void finishService(std::size_t site, const SitePager& pager, bool readable,
                       std::chrono::milliseconds elapsed);
    // A channel skipped ends so too, with its own end.
    void abort(std::size_t site, Text reason, std::chrono::milliseconds elapsed,
               SiteEnd how = SiteEnd::aborted);

    // A further page may be asked for: fewer than `parallel` in flight, and the site whose
    // turn it is goes before the sites that fetch ahead (with `parallel` 1, they never do).
    void acquireFetch(std::size_t site);
    void releaseFetch();

    // The site whose rows come next, in the order first pages arrived; waits for it.
    std::size_t nextTurn(std::size_t given, const std::function<void()>& tick);
    // The next page of the site whose turn it is; nothing once it has none left.
    std::optional<std::vector<Hit>> nextPage(std::size_t site, const std::function<void()>& tick);

    void countRow(std::size_t site);
    Progress progress(Clock::time_point start);
    std::vector<SiteOutcome> outcomes();

private:
    struct SiteState {
        std::deque<std::vector<Hit>> pages;
        bool done = false;
        SiteOutcome outcome;
    };

    static void end(SiteState& state, std::chrono::milliseconds elapsed);

    const SearchPlan& plan_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<SiteState> sites_;
    std::vector<std::size_t> arrivals_;
    std::optional<std::size_t> turn_;
    int inFlight_ = 0;
    int turnWaiting_ = 0;
};

} // namespace shareseek::cli
