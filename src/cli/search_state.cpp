/*
 * Keeps every site's queued pages and outcome under one mutex, with one condition variable woken
 * after each change. Site threads call deliver for each page and end with finish, finishChannel,
 * finishService or abort; acquireFetch and releaseFetch bracket their further fetches. The thread
 * giving rows calls nextTurn to learn the next site in the order first pages arrived, then
 * nextPage until it returns nothing. Both waits wake every 200 ms to call tick outside the lock.
 */
#include "cli/search_state.h"

#include "search/channel_results.h"
#include "search/service_results.h"

namespace shareseek::cli {
// One state per planned site, indexed as plan.sites; each outcome is named before any page comes,
// so outcomes() can report sites that never delivered.
SearchState::SearchState(const SearchPlan& plan) : plan_(plan), sites_(plan.sites.size()) {
    for (std::size_t i = 0; i < plan.sites.size(); ++i) {
        SiteOutcome& outcome = sites_[i].outcome;
        outcome.siteIndex = plan.sites[i].siteIndex;
        outcome.caption = plan.sites[i].caption;
        outcome.host = plan.sites[i].shareHost;
    }
}

void SearchState::deliver(std::size_t site, std::vector<Hit> hits) {
    {
        std::lock_guard lock(mutex_);
        SiteState& state = sites_[site];
        // The post-increment reads 0 only for the first page, which alone puts the site in the
        // arrival order; later pages only queue.
        if (state.outcome.pages++ == 0)
            arrivals_.push_back(site);
        state.pages.push_back(std::move(hits));
    }
    changed_.notify_all();
}

void SearchState::finish(std::size_t site, const SitePager& pager,
                         std::chrono::milliseconds elapsed, std::vector<std::string> engines) {
    {
        std::lock_guard lock(mutex_);
        SiteState& state = sites_[site];
        pager.judge(state.outcome);
        state.outcome.engines = std::move(engines);
        end(state, elapsed);
    }
    changed_.notify_all();
}

void SearchState::finishChannel(std::size_t site, const SitePager& pager, bool previewPage,
                                std::chrono::milliseconds elapsed, const Text& hostFailures) {
    {
        std::lock_guard lock(mutex_);
        SiteState& state = sites_[site];
        judgeChannel(pager, previewPage, state.outcome, hostFailures);
        end(state, elapsed);
    }
    changed_.notify_all();
}

void SearchState::finishService(std::size_t site, const SitePager& pager, bool readable,
                                std::chrono::milliseconds elapsed) {
    {
        std::lock_guard lock(mutex_);
        SiteState& state = sites_[site];
        judgeService(pager, readable, state.outcome);
        end(state, elapsed);
    }
    changed_.notify_all();
}

void SearchState::abort(std::size_t site, Text reason, std::chrono::milliseconds elapsed,
                        SiteEnd how) {
    {
        std::lock_guard lock(mutex_);
        SiteState& state = sites_[site];
        state.outcome.end = how;
        state.outcome.reason = std::move(reason);
        // A site that ends before delivering any page still enters the arrival order, so nextTurn
        // reaches it instead of waiting on it forever.
        if (state.outcome.pages == 0)
            arrivals_.push_back(site);
        end(state, elapsed);
    }
    changed_.notify_all();
}

void SearchState::acquireFetch(std::size_t site) {
    std::unique_lock lock(mutex_);
    // ownTurn is fixed at entry; while it is counted in turnWaiting_, other sites cannot fetch
    // ahead, and it is dropped after the wait even if the turn has moved.
    const bool ownTurn = turn_ == site;
    if (ownTurn)
        ++turnWaiting_;
    changed_.wait(lock, [&] {
        const bool turn = turn_ == site;
        // With parallel 1 only the turn's site may fetch; otherwise any site may, but only while
        // the turn's site is not itself waiting. With parallel 3 and 3 in flight all wait, and the
        // slot freed next goes to a waiting turn site first.
        return inFlight_ < plan_.parallel && (turn || (plan_.parallel > 1 && turnWaiting_ == 0));
    });
    if (ownTurn)
        --turnWaiting_;
    ++inFlight_;
}

void SearchState::releaseFetch() {
    {
        std::lock_guard lock(mutex_);
        --inFlight_;
    }
    changed_.notify_all();
}

std::size_t SearchState::nextTurn(std::size_t given, const std::function<void()>& tick) {
    std::unique_lock lock(mutex_);
    // given is the number of turns already taken; tick runs unlocked so that it may call progress,
    // which takes this lock.
    while (arrivals_.size() <= given) {
        lock.unlock();
        tick();
        lock.lock();
        changed_.wait_for(lock, std::chrono::milliseconds(200),
                          [&] { return arrivals_.size() > given; });
    }
    const std::size_t site = arrivals_[given];
    // turn_ decides which site acquireFetch lets go first, so waiting fetches are woken to look
    // again.
    turn_ = site;
    lock.unlock();
    changed_.notify_all();
    return site;
}

std::optional<std::vector<Hit>> SearchState::nextPage(std::size_t site,
                                                      const std::function<void()>& tick) {
    std::unique_lock lock(mutex_);
    SiteState& state = sites_[site];
    // A done site's queued pages are still handed out; nothing is returned only once it is done
    // and its queue is empty.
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

void SearchState::countRow(std::size_t site) {
    std::lock_guard lock(mutex_);
    ++sites_[site].outcome.rows;
}

Progress SearchState::progress(Clock::time_point start) {
    std::lock_guard lock(mutex_);
    Progress now{.elapsed = elapsedSince(start)};
    for (const SiteState& state : sites_) {
        (state.done ? now.sitesDone : now.sitesRunning) += 1;
        now.rows += state.outcome.rows;
        now.pages += state.outcome.pages;
    }
    return now;
}

// Copies taken under the lock, in plan order rather than arrival order.
std::vector<SiteOutcome> SearchState::outcomes() {
    std::lock_guard lock(mutex_);
    std::vector<SiteOutcome> all;
    for (const SiteState& state : sites_)
        all.push_back(state.outcome);
    return all;
}

// Called with the lock held; done is what lets nextPage return nothing for the site.
void SearchState::end(SiteState& state, std::chrono::milliseconds elapsed) {
    state.outcome.elapsed = elapsed;
    state.done = true;
}

} // namespace shareseek::cli
