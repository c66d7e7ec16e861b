/*
 * Turns the parsed command line's harder options into Options: share kinds, engines and their
 * hosts, the timeout, check origins, the cache folder and the files kept in it, and the JSON
 * services to ask. Each reader fills its part and returns a message for the user on bad input, or
 * nothing. readChannelNames and readChannelsHealth read checks.cacheFolder, so readCacheFolder
 * must run before them.
 */
#include "cli/option_checks.h"

#include "files/user_files.h"
#include "files/whole_file.h"
#include "search/channel_hosts.h"
#include "search/endpoints.h"
#include "shares/share_services.h"
#include "sources/json_service.h"
#include "text/codepage.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace shareseek::cli {

// Joins the share services' names with ", " in the order shareServices() gives them.
std::string kindNames() {
    std::string names;
    for (const ShareService& service : shareServices()) {
        if (!names.empty())
            names += ", ";
        names += service.name;
    }
    return names;
}

std::string engineNames() {
    std::string names;
    for (const EngineProfile& engine : engineProfiles()) {
        if (!names.empty())
            names += ", ";
        names += engine.name;
    }
    return names;
}

std::optional<std::string> readKinds(CommandLine& cl, Options& options) {
    // The first unknown name stops the reading with an error; kinds read before it stay in the
    // plan.
    for (const std::string& name : cl.kinds) {
        const ShareService* service = serviceNamed(name);
        if (!service)
            return "no such share service: " + name + " (" + kindNames() + ")";
        options.plan.kinds.insert(service->kind);
    }
    return std::nullopt;
}

std::optional<std::string> readEngines(CommandLine& cl, Options& options) {
    SearchPlan& plan = options.plan;
    std::map<std::string, std::string> hostOf;
    for (const std::string& given : cl.engineHosts) {
        // Without '=' the whole text is baidu's host: "host:8080" sets hostOf["baidu"], while
        // "bing=host:8080" sets bing's; a name given twice keeps its last host.
        const std::size_t equals = given.find('=');
        const std::string name = equals == std::string::npos ? "baidu" : given.substr(0, equals);
        if (!engineNamed(name))
            return "no such engine: " + name + " (" + engineNames() + ")";
        hostOf[name] = given.substr(equals == std::string::npos ? 0 : equals + 1);
    }
    const auto system = hostOf.find("baidu");
    // Baidu's host, given or the default endpoint, is also the plan's search host.
    plan.searchHost = system != hostOf.end() ? system->second : std::string(endpoints::searchHost);
    // Without --engine the plan's engines stay as they are, and hosts given for engines other than
    // baidu go unused.
    if (cl.engines.empty())
        return std::nullopt;
    std::optional<EngineOrder> order = engineOrderOf(cl.engines, plan.searchHost, hostOf);
    if (!order)
        return "no such engine in --engine (" + engineNames() + ")";
    plan.engines = std::move(*order);
    return std::nullopt;
}

std::optional<std::string> readTimeout(CommandLine& cl, Options& options) {
    if (cl.timeout < 0)
        return "--timeout must not be negative";
    // Zero leaves every limit as it was.
    if (cl.timeout == 0)
        return std::nullopt;
    HttpLimits& limits = options.plan.limits;
    // A timeout under a second, say 0.5, gives a total limit of one second, a stall limit of at
    // most one second and a connect limit of at most 500 ms.
    const auto seconds =
        std::chrono::seconds(std::max<long long>(1, static_cast<long long>(cl.timeout)));
    limits.totalTimeout = seconds;
    limits.stallTimeout = std::min(limits.stallTimeout, seconds);
    limits.connectTimeout =
        std::min(limits.connectTimeout,
                 std::chrono::milliseconds(static_cast<long long>(cl.timeout * 1000)));
    return std::nullopt;
}

std::optional<std::string> readCheckOrigins(CommandLine& cl, Options& options) {
    for (const std::string& origin : cl.checkOrigins) {
        const std::size_t equals = origin.find('=');
        // "quark=host:1" sets that service kind's origin to "host:1"; text with no '=' or with an
        // unknown service name is refused.
        const ShareService* service =
            equals == std::string::npos ? nullptr : serviceNamed(origin.substr(0, equals));
        if (!service)
            return "not KIND=ADDRESS: " + origin + " (" + kindNames() + ")";
        options.checks.origins[service->kind] = origin.substr(equals + 1);
    }
    return std::nullopt;
}

std::optional<std::string> readCacheFolder(CommandLine& cl, Options& options) {
    // "none" leaves cacheFolder empty, which the readers below take as no file to keep.
    if (cl.cache == "none")
        return std::nullopt;
    if (!cl.cache.empty()) {
        options.checks.cacheFolder = FilePath(cl.cache);
        return std::nullopt;
    }
    // The user's cache folder even for a copy run from its build folder: many a script runs
    // the command line from wherever it lies.
    options.checks.cacheFolder = userFilesFor("/", false, processEnvironment).cacheFolder;
    return std::nullopt;
}

std::optional<std::string> readChannelNames(CommandLine& cl, Options& options) {
    std::map<std::string, std::string> where;
    for (const std::string& given : cl.channelNames) {
        const std::size_t equals = given.find('=');
        // Each NAME must be one of channelHostNames and HOST must not be empty; a name given twice
        // keeps its last host.
        if (equals == std::string::npos ||
            std::find(channelHostNames.begin(), channelHostNames.end(), given.substr(0, equals)) ==
                channelHostNames.end() ||
            equals + 1 == given.size())
            return "not NAME=HOST:PORT: " + given + " (t.me, telegram.me)";
        where[given.substr(0, equals)] = given.substr(equals + 1);
    }
    // The name that worked is kept beside the verdicts, read above.
    options.plan.channelHosts = std::make_shared<ChannelHosts>(
        channelHostNames, std::move(where),
        options.checks.cacheFolder.empty() ? FilePath()
                                           : channelHostFileIn(options.checks.cacheFolder));
    return std::nullopt;
}

std::optional<std::string> readChannelsHealth(CommandLine& cl, Options& options) {
    options.channelsHealth = cl.channelsHealth;
    // The health store exists only with a cache folder, and only when the table is asked for or
    // channels are searched; otherwise channelHealth stays null and the printed table has its
    // header alone.
    if (!options.checks.cacheFolder.empty() && (cl.channelsHealth || !cl.channels.empty()))
        options.plan.channelHealth =
            std::make_shared<ChannelHealthStore>(channelHealthFileIn(options.checks.cacheFolder));
    return std::nullopt;
}

} // namespace shareseek::cli

namespace shareseek::cli {

std::string builtInServiceNames() {
    std::string names;
    for (const JsonServiceProfile& service : builtInServices())
        names += (names.empty() ? "" : ", ") + service.name;
    return names;
}

std::optional<std::string> readServices(CommandLine& cl, Options& options) {
    // With no --service nothing is read, not even the sources file.
    if (cl.services.empty())
        return std::nullopt;
    // A user's file that cannot be read is said and left aside: the built-in ones still work.
    std::vector<JsonServiceProfile> added;
    // By default the file is sources.json beside the user's settings file.
    const FilePath file =
        cl.sourcesFile.empty()
            ? userFilesFor("/", false, processEnvironment).settingsFile.parent_path() /
                  "sources.json"
            : FilePath(cl.sourcesFile);
    // A file that cannot be read is passed over without a word; one that reads with an error is
    // reported, and the services it did yield are still used.
    if (const std::optional<Bytes> text = readWholeFile(file)) {
        ServiceFile read = readServiceFile(*text);
        if (!read.error.empty())
            std::fprintf(stderr, "shareseek-cli: %s ignored: %s\n", file.c_str(),
                         read.error.c_str());
        added = std::move(read.services);
    }
    std::map<std::string, std::string> hosts;
    for (const std::string& given : cl.serviceHosts) {
        const std::size_t equals = given.find('=');
        // An empty name or an empty host is refused along with a missing '='.
        if (equals == std::string::npos || equals == 0 || equals + 1 == given.size())
            return "not NAME=HOST:PORT: " + given;
        hosts[given.substr(0, equals)] = given.substr(equals + 1);
    }
    std::vector<JsonServiceProfile> chosen;
    for (const std::string& name : cl.services) {
        if (name == "all") {
            chosen.insert(chosen.end(), builtInServices().begin(), builtInServices().end());
            continue;
        }
        // A user's service of the same name wins over the built-in one.
        const auto user = std::find_if(added.begin(), added.end(),
                                       [&](const JsonServiceProfile& s) { return s.name == name; });
        if (user != added.end())
            chosen.push_back(*user);
        else if (const JsonServiceProfile* builtIn = builtInService(name))
            chosen.push_back(*builtIn);
        else
            return "no such service: " + name + " (" + builtInServiceNames() + ", or one of " +
                   file.string() + ")";
    }
    // Each chosen profile is moved into a shared pointer, and its name serves as both caption and
    // share host; a --service-host entry overrides the profile's own host.
    for (JsonServiceProfile& service : chosen) {
        const auto host = hosts.find(service.name);
        const std::string where = host == hosts.end() ? service.host : host->second;
        const Text caption = utf8ToText(service.name);
        options.services.push_back(
            {.caption = caption,
             .shareHost = caption,
             .service = std::make_shared<const JsonServiceProfile>(std::move(service)),
             .serviceHost = where});
    }
    return std::nullopt;
}

} // namespace shareseek::cli
