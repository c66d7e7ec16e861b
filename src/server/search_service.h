#pragma once

#include "server/client_rate.h"
#include "server/search_cache.h"
#include "server/search_query.h"
#include "server/server_config.h"

#include <condition_variable>
#include <functional>
#include <future>

// The searches the service runs for its clients: answered from the cache while fresh; the
// same query asked twice at once run once; at most `maxSearches` at a time, the rest waiting
// their turn for a while; each client's uncached searches at its rate.
namespace shareseek::server {

struct SearchAnswer {
    int status = 200; // 200, or 429 (rate), 503 (no turn in time), 500 (the search failed)
    Rows rows;
    bool cached = false;
    std::chrono::seconds retryAfter{0};
    std::string message;
};

class SearchService {
public:
    explicit SearchService(const ServerConfig& config);

    SearchAnswer search(const SearchQuery& query, const std::string& client);
    // A field the configured sources cannot take (a channel's name that is none).
    std::optional<FieldError> sourcesError(const SearchQuery& query) const;

    // The channels a request that names none reads, and the other sources (the share sites
    // asked through the engines, by host) a request may name.
    std::vector<std::string> channels() const;
    std::vector<std::string> plugins() const;
    // How a search is run in place of the real one (tests); none: the real one.
    using Runner = std::function<Rows(const SearchQuery&)>;
    void setRunner(Runner runner) { runner_ = std::move(runner); }

    // Searches run so far (not answered from the cache), for tests and health.
    int searchesRun() const { return searchesRun_; }

    // The plan a query comes to (sites, hosts and channels, numbered as the command line
    // numbers them).
    cli::SearchPlan planFor(const SearchQuery& query) const;

private:
    Rows run(const SearchQuery& query);
    bool waitForTurn();
    void endTurn();

    const ServerConfig& config_;
    SearchCache cache_;
    ClientRate rate_;
    std::mutex mutex_;
    std::condition_variable turnFreed_;
    int running_ = 0;
    std::map<std::string, std::shared_future<SearchAnswer>> inFlight_;
    std::atomic<int> searchesRun_{0};
    Runner runner_;
};

// The same query, however its lists were ordered: the key of the cache and of searches in
// flight.
std::string queryKey(const SearchQuery& query, const std::vector<std::string>& channels);

} // namespace shareseek::server
