/*
 * Runs one search across every site. Each site that is not a skipped channel gets its own thread
 * through the starter. The calling thread takes the sites in SearchState's turn order and makes
 * each hit a numbered Row, resolving redirects, filtering by kind and dropping duplicates as the
 * plan asks, and hands it to the row callback. At the end it joins the threads and records each
 * searched channel's health. exitStatusOf reduces the outcomes to the process status.
 */
#include "cli/ordered_search.h"

#include "cli/search_state.h"
#include "cli/site_search.h"
#include "search/hit_share.h"
#include "search/verification_page.h"
#include "text/codepage.h"

#include <set>

namespace shareseek::cli {
namespace {

// `hit` with the address its engine's redirect address leads to, as far as it was resolved.
Hit resolvedHit(RedirectResolver& resolver, const Hit& hit) {
    // realAddress changes only when the resolver reached a target; otherwise the copy is returned
    // unchanged.
    Hit resolved = hit;
    const Resolution resolution = resolver.resolve(textToUtf8(hit.address));
    if (resolution.target)
        resolved.realAddress = utf8ToText(*resolution.target);
    return resolved;
}

// Rows of one share are one row however their addresses differ; other rows by address.
std::string dedupeKey(const Hit& hit, const std::optional<ShareLink>& share) {
    // The prefix keeps share keys apart from address keys; a share gives "share <service name>
    // <id>", so two addresses of one share meet on the same key.
    std::string key = share ? "share " : "address ";
    if (!share)
        return key.append(hit.address.view());
    return key.append(shareService(share->kind).name).append(" ").append(share->id);
}

} // namespace

// The default starter; std::thread's constructor throws std::system_error when no thread can
// start, which runOrderedSearch catches per site.
std::thread startThread(std::function<void()> work) {
    return std::thread(std::move(work));
}

// One site with rows is enough for 0; otherwise any failed site gives 3, and no outcomes at all
// gives 1.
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
    // One timestamp is used both to decide skips and to record health, so both see the same
    // moment.
    const std::int64_t now = secondsNow();
    for (std::size_t site = 0; site < plan.sites.size(); ++site) {
        // A channel that stopped answering is said, not asked, unless the user keeps it.
        if (const std::optional<Text> reason =
                plan.sites[site].channel.empty()
                    ? std::nullopt
                    : skipReason(plan.channelHealth.get(), plan.sites[site].channel, now)) {
            // A skipped channel gets its outcome here and no thread.
            state.abort(site, *reason, elapsedSince(begin), SiteEnd::skipped);
            continue;
        }
        try {
            // The work holds plan and state by reference; they outlive it because every thread is
            // joined before the function returns.
            threads.push_back(start([&plan, site, &state] { searchSite(plan, site, state); }));
        } catch (const std::exception& error) {
            // Only this site is aborted, with the error's text in its reason; the other sites go
            // on.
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
    // The resolver exists only with --resolve; the proxy is passed as its bytes.
    if (plan.resolve)
        resolver.emplace(
            plan.resolvePace, plan.limits,
            std::vector<std::string>{std::string(verificationHost), std::string(captchaPath)},
            plan.proxyAddress ? std::optional(plan.proxyAddress->bytes()) : std::nullopt);
    // given holds dedupe keys across all sites, and number counts kept rows across sites, so
    // numbering is continuous.
    std::set<std::string> given;
    int number = 0;
    // Once the reader is gone, pages are still drained so the site threads can finish and be
    // joined.
    bool reading = true;
    for (std::size_t turn = 0; turn < plan.sites.size(); ++turn) {
        const std::size_t site = state.nextTurn(turn, tick);
        while (const auto hits = state.nextPage(site, tick)) {
            for (const Hit& hit : *hits) {
                std::optional<ShareLink> share = shareOfHit(hit);
                Hit resolved;
                // Only hits that are no share yet and whose page named no target are resolved, one
                // at a time through the resolver.
                if (resolver && !share && hit.realAddress.empty()) {
                    resolved = resolvedHit(*resolver, hit);
                    share = shareOfHit(resolved);
                }
                // With kinds set, a row that is no share link is always dropped.
                if (!plan.kinds.empty() && (!share || !plan.kinds.contains(share->kind)))
                    continue;
                // The key uses the hit's own address even when the share came from the resolved
                // one.
                if (plan.dedupe && !given.insert(dedupeKey(hit, share)).second)
                    continue;
                // Rows dropped above are neither counted nor numbered.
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
                              .time = hit.time,
                              .size = hit.size,
                              .files = hit.files};
                // Short-circuits: after the callback has once returned false it is not called
                // again.
                reading = reading && (!callbacks.row || callbacks.row(row));
            }
            tick();
        }
    }
    // Joined before outcomes are read so every site has finished.
    for (std::thread& thread : threads)
        thread.join();
    tick();
    std::vector<SiteOutcome> outcomes = state.outcomes();
    // Skipped channels are not recorded, so a skip does not refresh their record.
    if (plan.channelHealth)
        for (std::size_t site = 0; site < plan.sites.size(); ++site)
            if (!plan.sites[site].channel.empty() && outcomes[site].end != SiteEnd::skipped)
                plan.channelHealth->record(plan.sites[site].channel, outcomes[site], now);
    return outcomes;
}

} // namespace shareseek::cli
