/*
 * Runs the service's searches and turns each into served rows. search tries the cache by query
 * key, then joins an identical search already in flight, then charges the client's rate, and only
 * then waits for one of maxSearches turns; every waiter on a key gets the one answer through a
 * shared future. planFor builds the search plan from the configured sources and the query's choice
 * of sites, hosts, services and channels, and run drives it through an optional link check into a
 * RowCollector. mutex_ guards inFlight_ and running_ together, and turnFreed_ wakes one waiter
 * whenever a turn ends.
 */
#include "server/search_service.h"

#include "cli/checked_rows.h"
#include "search/site_catalogue.h"
#include "sources/channel_page.h"
#include "text/codepage.h"

#include <algorithm>

namespace shareseek::server {
namespace {

// Sorting and dropping duplicates makes the key the same however a client orders or repeats a
// list, e.g. {b, a, b} gives {a, b}.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Takes every row a search gives, in order, with its verdict where it was asked.
class RowCollector : public cli::RowWriter {
public:
    explicit RowCollector(RowSources sources) : sources_(std::move(sources)) {}
    // Converts each row with its source at once and always returns true.
    bool row(const cli::Row& row) override {
        rows_.push_back(servedRow(row, sources_));
        return true;
    }
    // The per-site outcomes are dropped; only rows reach the answer.
    bool end(const std::vector<SiteOutcome>&) override { return true; }
    // Moves the rows out, leaving the collector empty, so it is taken once after the search.
    std::vector<ServedRow> take() { return std::move(rows_); }

private:
    RowSources sources_;
    std::vector<ServedRow> rows_;
};

// Maps each site's caption to where its rows come from: the channel for a channel site, else the
// share host; a later site with the same caption replaces an earlier one.
RowSources sourcesOf(const cli::SearchPlan& plan) {
    RowSources sources;
    for (const cli::SearchSite& site : plan.sites)
        sources[std::string(site.caption.view())] =
            site.channel.empty() ? RowSource{.site = std::string(site.shareHost.view())}
                                 : RowSource{.channel = site.channel};
    return sources;
}

} // namespace

// Keyword x, sources 0, channels {b, a}, no plugin list, unchecked gives "x\n0\nc:a\nc:b\np*". An
// empty plugin list adds nothing while no list adds \np*, so the two stay distinct keys.
std::string queryKey(const SearchQuery& query, const std::vector<std::string>& channels) {
    std::string key = query.keyword + "\n" + std::to_string(static_cast<int>(query.sources));
    for (const std::string& channel : sorted(channels))
        key += "\nc:" + channel;
    if (query.plugins)
        for (const std::string& plugin : sorted(*query.plugins))
            key += "\np:" + plugin;
    else
        key += "\np*";
    return key + (query.check ? "\nchecked" : "");
}

SearchService::SearchService(const ServerConfig& config)
    : config_(config), cache_(config.base.checks.cacheFolder.empty()
                                  ? FilePath()
                                  : searchCacheFileIn(config.base.checks.cacheFolder),
                              config.cacheLifetime),
      rate_(config.searchesPerMinute) {}

std::vector<std::string> SearchService::channels() const {
    return config_.sources.channels;
}

// Plans a default query and keeps the sites with no channel, naming them by share host.
std::vector<std::string> SearchService::plugins() const {
    std::vector<std::string> names;
    for (const cli::SearchSite& site : planFor({}).sites)
        if (site.channel.empty())
            names.emplace_back(site.shareHost.view());
    return names;
}

// Stops at the first bad name, which the error quotes.
std::optional<FieldError> SearchService::sourcesError(const SearchQuery& query) const {
    for (const std::string& channel : query.channels)
        if (!isChannelName(channel))
            return FieldError{"channels", "不是频道名: " + channel};
    return std::nullopt;
}

cli::SearchPlan SearchService::planFor(const SearchQuery& query) const {
    const cli::CommandLine& given = config_.sources;
    // Starts from the configured plan for its limits and other settings, but empties its sites
    // since they are chosen anew below.
    cli::SearchPlan plan = config_.base.plan;
    plan.sites.clear();
    plan.keyword = utf8ToText(query.keyword);
    // Any choice but channels asks the sites, and any choice but sites (below) asks channels, so a
    // choice that is neither does both.
    if (query.sources != SourceChoice::channels) {
        // A command line that named only channels or services, and no sites or hosts, does not get
        // the whole catalogue added.
        const bool onlyChannels = given.sites.empty() && given.hosts.empty() &&
                                  (!given.channels.empty() || !config_.base.services.empty());
        std::vector<cli::SearchSite> sites = config_.base.plan.sites;
        // Every catalogue site is found by its index as text, the way the command line names a
        // site.
        if (sites.empty() && !onlyChannels)
            for (const Site& site : siteCatalogue())
                sites.push_back(*cli::findSite(std::to_string(site.index)));
        for (std::size_t i = 0; i < given.hosts.size(); ++i) {
            const Text host = utf8ToText(given.hosts[i]);
            // Extra hosts are numbered from firstExtraSiteIndex in the order given, the host
            // serving as both caption and share host.
            sites.push_back({firstExtraSiteIndex + static_cast<int>(i), host, host});
        }
        // The search services, each a plugin by its name.
        const int next =
            firstExtraSiteIndex + static_cast<int>(given.hosts.size() + given.channels.size());
        for (std::size_t i = 0; i < config_.base.services.size(); ++i) {
            sites.push_back(config_.base.services[i]);
            sites.back().siteIndex = next + static_cast<int>(i);
        }
        // No plugin list keeps every site; a list keeps only sites whose share host it names, so
        // an empty list keeps none.
        for (cli::SearchSite& site : sites) {
            const std::string host(site.shareHost.view());
            if (!query.plugins || std::find(query.plugins->begin(), query.plugins->end(), host) !=
                                      query.plugins->end())
                plan.sites.push_back(std::move(site));
        }
    }
    if (query.sources != SourceChoice::sites) {
        // The query's channels replace the configured ones rather than adding to them.
        const std::vector<std::string>& channels =
            query.channels.empty() ? given.channels : query.channels;
        // Channel numbers follow the hosts': with 2 hosts the first channel is firstExtraSiteIndex
        // + 2.
        for (std::size_t i = 0; i < channels.size(); ++i)
            plan.sites.push_back(
                {.siteIndex = firstExtraSiteIndex + static_cast<int>(given.hosts.size() + i),
                 .caption = utf8ToText(channels[i]),
                 .shareHost = Text(channels[i]),
                 .channel = channels[i]});
    }
    return plan;
}

SearchAnswer SearchService::search(const SearchQuery& query, const std::string& client) {
    // Keyed by the channels actually searched, so a query naming the configured channels and one
    // naming none share an entry.
    const std::string key =
        queryKey(query, query.channels.empty() ? config_.sources.channels : query.channels);
    // refresh skips only the cache read; the new answer is still kept.
    if (!query.refresh)
        if (Rows rows = cache_.find(key))
            return {.rows = std::move(rows), .cached = true};
    std::promise<SearchAnswer> promise;
    {
        std::unique_lock lock(mutex_);
        // Joining comes before the rate, so a client waiting on someone else's identical search is
        // not charged.
        if (const auto running = inFlight_.find(key); running != inFlight_.end()) {
            std::shared_future<SearchAnswer> answer = running->second;
            // Unlocked before waiting so the running search can take the mutex to erase its key.
            lock.unlock();
            return answer.get(); // the same search at once: its answer, not another search
        }
        SearchAnswer refused{.status = 429, .message = "请求太频繁，请稍后再试"};
        // A refused search never enters inFlight_, so nothing waits on it.
        if (!rate_.take(client, &refused.retryAfter))
            return refused;
        // Registered under the lock, so an identical request arriving from here on waits on this
        // promise instead of running.
        inFlight_[key] = promise.get_future().share();
    }
    SearchAnswer answer;
    if (waitForTurn()) {
        // A search that fails (no memory, no thread) gives its turn back and is said to
        // everyone waiting on it; nothing is cached.
        try {
            // A set runner replaces run; rows are kept in the cache only when the search returns
            // without throwing.
            answer.rows = runner_ ? runner_(query) : run(query);
            cache_.keep(key, answer.rows);
        } catch (const std::exception& failure) {
            answer = {.status = 500, .message = std::string("搜索失败: ") + failure.what()};
        }
        endTurn();
    } else {
        // With a zero queue wait, clients are told to retry after 5 seconds.
        answer = {.status = 503,
                  .retryAfter =
                      config_.queueWait.count() > 0 ? config_.queueWait : std::chrono::seconds(5),
                  .message = "搜索繁忙，请稍后再试"};
    }
    // Fulfilled before the key is erased, so a joiner that found the key always gets an answer; a
    // later request reads the cache or runs anew.
    promise.set_value(answer);
    std::lock_guard lock(mutex_);
    inFlight_.erase(key);
    return answer;
}

bool SearchService::waitForTurn() {
    std::unique_lock lock(mutex_);
    // Waits at most queueWait for a free turn; a zero wait checks once and refuses at once when
    // all turns are taken.
    if (!turnFreed_.wait_for(lock, config_.queueWait,
                             [this] { return running_ < config_.maxSearches; }))
        return false;
    ++running_;
    return true;
}

void SearchService::endTurn() {
    {
        std::lock_guard lock(mutex_);
        --running_;
    }
    // Notified after the lock is released; one turn freed wakes one waiter.
    turnFreed_.notify_one();
}

Rows SearchService::run(const SearchQuery& query) {
    ++searchesRun_;
    const cli::SearchPlan plan = planFor(query);
    RowCollector collector(sourcesOf(plan));
    std::optional<cli::CheckedRows> checked;
    // With a check asked by the server or the query, rows reach the collector through CheckedRows
    // instead of directly.
    if (config_.check || query.check)
        checked.emplace(collector, config_.base.checks, plan.limits, false);
    cli::runOrderedSearch(plan, {.row = [&](const cli::Row& row) {
                              return checked ? checked->row(row) : collector.row(row);
                          }});
    if (checked)
        checked->finish();
    // Shared and const so the cache and every waiter hold the same rows without copies.
    return std::make_shared<const std::vector<ServedRow>>(collector.take());
}

} // namespace shareseek::server
