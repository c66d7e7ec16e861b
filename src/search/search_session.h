#pragma once

#include "seams/control_names.h"
#include "seams/controls.h"
#include "search/channel_health.h"
#include "search/channel_hosts.h"
#include "search/endpoints.h"
#include "search/engine_order.h"
#include "search/site_catalogue.h"
#include "search/site_outcome.h"
#include "shares/redirect_resolver.h"
#include "sources/json_service.h"
#include "text/text.h"
#include "web/http_limits.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace shareseek {

// Where searches go and how long an exchange may take.
struct SearchEnvironment {
    std::string searchHost{endpoints::searchHost};
    HttpLimits limits;
    // How fast the engine's redirect addresses are resolved when the user needs one.
    ResolverPace resolvePace;
    // The engines each site asks; empty: the system's engine at `searchHost` alone.
    EngineOrder engines;
    // Where other engines are asked than at their own hosts, by name (tests, the demo).
    std::map<std::string, std::string> engineHosts;
    // Where channels' preview pages are asked: empty, under each of their host's names in
    // turn; else at this host alone (a test's, the demo's).
    std::string channelHost;
    // Where a name of the channels' host is asked instead (a test's server, by name).
    std::map<std::string, std::string> channelNames;
    // Where a search service is asked instead of its own host, by its name (tests, the demo).
    std::map<std::string, std::string> serviceHosts;
};

// The proxy the user set ("host:port" or "socks5h://host:port"; none: asked directly), for
// channel pages and link checks, and for the engines too where they chose so.
struct NetworkChoice {
    std::optional<std::string> proxy;
    bool forEngines = false;

    std::optional<std::string> engineProxy() const { return forEngines ? proxy : std::nullopt; }
};

// A value the window sets and workers read, each read a copy taken under its own lock.
template <class T> class Guarded {
public:
    explicit Guarded(T value = {}) : value_(std::move(value)) {}
    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

private:
    mutable std::mutex mutex_;
    T value_;
};

// The state all searches share for the whole run. Workers hold it by shared pointer, so it
// (the result lock above all) lives as long as the last of them.
struct SearchSession {
    explicit SearchSession(std::shared_ptr<Controls> window, SearchEnvironment where = {})
        : controls(std::move(window)), environment(std::move(where)) {}

    std::shared_ptr<Controls> controls;
    SearchEnvironment environment;

    // Numbers the rows; reset by the dispatch without the lock, so it is atomic.
    std::atomic<std::int32_t> rowCounter{0};
    // Taken by one worker at a time while it appends its rows; never by the window's thread.
    std::mutex resultLock;
    // The user's own share hosts separated by ";"; read and written on the window's thread.
    Text extraHosts;
    // The site check boxes in site-index order.
    std::array<ControlName, builtInSiteCount> checkBoxTable{};
    // Workers still running, so that the end of the program can tell.
    std::atomic<int> runningWorkers{0};

    // The outcomes of the latest search; each search starts a table of its own.
    std::shared_ptr<OutcomeTable> outcomes() const {
        std::lock_guard lock(outcomesMutex_);
        return outcomes_;
    }
    std::shared_ptr<OutcomeTable> startOutcomes() {
        std::lock_guard lock(outcomesMutex_);
        outcomes_ = std::make_shared<OutcomeTable>(outcomes_->search() + 1);
        return outcomes_;
    }

    // The engines each site of the next search asks.
    Guarded<EngineOrder> engineOrder{environment.engines};
    // The channels each search reads besides its sites; none while the channel source is off.
    Guarded<std::vector<std::string>> searchedChannels;
    Guarded<NetworkChoice> network;
    // The names channel pages are asked under, the one that worked first; set before any
    // search (the window replaces it with one that keeps the name in the cache folder).
    std::shared_ptr<ChannelHosts> channelHosts =
        std::make_shared<ChannelHosts>(channelHostNames, environment.channelNames);
    // The search services each search asks besides its sites; none while all are off.
    Guarded<std::vector<std::shared_ptr<const JsonServiceProfile>>> searchedServices;
    // How each channel has done; none: nothing kept, none skipped. Set before any search.
    std::shared_ptr<ChannelHealthStore> channelHealth;

private:
    mutable std::mutex outcomesMutex_;
    std::shared_ptr<OutcomeTable> outcomes_ = std::make_shared<OutcomeTable>();
};

// Fills the check-box table with the site check boxes in site-index order.
inline void fillCheckBoxTable(SearchSession& session) {
    for (const Site& site : siteCatalogue())
        session.checkBoxTable[static_cast<std::size_t>(site.index - 1)] = site.checkBox;
}

} // namespace shareseek
