/*
 * Builds the engines a site's search asks, from engine names in order, each with the host it is
 * asked at. It also gives the default order of names with a chosen one moved first.
 */
#include "search/engine_order.h"

#include <algorithm>

namespace shareseek {

std::optional<EngineOrder> engineOrderOf(const std::vector<std::string>& names,
                                         const std::string& systemHost,
                                         const std::map<std::string, std::string>& hosts) {
    EngineOrder order;
    for (const std::string& name : names) {
        const EngineProfile* profile = engineNamed(name);
        // One unknown name makes the whole result nothing rather than a shorter list.
        if (!profile)
            return std::nullopt;
        const auto host = hosts.find(name);
        // The system's engine keeps its own request, byte for byte.
        const bool system = name == "baidu";
        // "baidu" gets no profile. Its host is the mapped one, else systemHost. Every other engine
        // uses the mapped host, else its profile's host.
        order.engines.push_back(
            {system ? nullptr : profile, host != hosts.end()
                                             ? host->second
                                             : (system ? systemHost : std::string(profile->host))});
    }
    // Fallback needs a second engine: {"baidu"} gives false, {"baidu", "bing"} gives true.
    order.fallBack = order.engines.size() > 1;
    return order;
}

std::vector<std::string> engineNamesStartingWith(const std::string& first) {
    // The first name is placed even if no profile bears it. Later profiles with the same name are
    // skipped, so it appears only once.
    std::vector<std::string> names{first};
    for (const EngineProfile& profile : engineProfiles())
        if (profile.name != first)
            names.emplace_back(profile.name);
    return names;
}

} // namespace shareseek
