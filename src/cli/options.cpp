#include "cli/options.h"

#include "files/user_files.h"
#include "files/whole_file.h"
#include "sources/channel_page.h"

#include "search/endpoints.h"
#include "search/search_session.h"
#include "search/site_catalogue.h"
#include "shares/share_services.h"
#include "text/codepage.h"
#include "text/text_ops.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <map>

namespace shareseek::cli {
namespace {

SearchSite siteOf(const Site& site) {
    return {site.index, literal(site.caption), Text(site.shareHost)};
}

const std::map<std::string, Format> formats{{"text", Format::text},
                                            {"tsv", Format::tsv},
                                            {"csv", Format::csv},
                                            {"json", Format::json},
                                            {"ndjson", Format::ndjson}};

constexpr const char* footer =
    "Rows come in the order the sites' first pages arrived, each site's rows in page order,\n"
    "numbered across sites, as in the window. With --parallel K the further pages of waiting\n"
    "sites are fetched ahead, at most K at a time: the rows are the same, only sooner. The\n"
    "default is 1 because many requests at once make the engine ask for verification sooner.\n"
    "\n"
    "With --check each row whose share is known is asked of its service (at most 2 requests at\n"
    "once and --check-gap apart per service); verdicts that still hold are remembered in\n"
    "$XDG_CACHE_HOME/shareseek (alive a day, dead a week, needs a code half a day, unknown\n"
    "half an hour) and ask nothing. NDJSON prints each verdict as a line of its own when it\n"
    "comes; the other forms give each row with its status.\n"
    "\n"
    "Exit status: 0 rows were found; 1 no row, and every site answered; 3 no row, and at least\n"
    "one site failed (verification or network); 2 a usage error.";

// "baidu, aliyun, quark, ...": what --kind takes.
std::string kindNames() {
    std::string names;
    for (const ShareService& service : shareServices()) {
        if (!names.empty())
            names += ", ";
        names += service.name;
    }
    return names;
}

// "baidu, bing, sogou, so360": what --engine takes.
std::string engineNames() {
    std::string names;
    for (const EngineProfile& engine : engineProfiles()) {
        if (!names.empty())
            names += ", ";
        names += engine.name;
    }
    return names;
}

Exit usageError(const std::string& what) {
    return {"shareseek-cli: " + what +
                "\nUsage: shareseek-cli [options] KEYWORD (shareseek-cli --help for the options)\n",
            2};
}

// The engines and their hosts into `plan`; a usage error when one is wrong.
std::optional<Exit> readEngineOptions(SearchPlan& plan, const std::vector<std::string>& names,
                                      const std::vector<std::string>& hosts) {
    std::map<std::string, std::string> hostOf;
    for (const std::string& given : hosts) {
        const std::size_t equals = given.find('=');
        const std::string name = equals == std::string::npos ? "baidu" : given.substr(0, equals);
        if (!engineNamed(name))
            return usageError("no such engine: " + name + " (" + engineNames() + ")");
        hostOf[name] = given.substr(equals == std::string::npos ? 0 : equals + 1);
    }
    const auto system = hostOf.find("baidu");
    plan.searchHost = system != hostOf.end() ? system->second : std::string(endpoints::searchHost);
    if (names.empty())
        return std::nullopt;
    std::optional<EngineOrder> order = engineOrderOf(names, plan.searchHost, hostOf);
    if (!order)
        return usageError("no such engine in --engine (" + engineNames() + ")");
    plan.engines = std::move(*order);
    return std::nullopt;
}

// The check options into `checks`; a usage error when one is wrong.
std::optional<Exit> readCheckOptions(CheckPlan& checks, long long gap,
                                     const std::vector<std::string>& origins,
                                     const std::string& cache) {
    checks.check = checks.check || checks.aliveOnly;
    if (gap < 0)
        return usageError("--check-gap must not be negative");
    checks.pace.gap = std::chrono::milliseconds(gap);
    for (const std::string& origin : origins) {
        const std::size_t equals = origin.find('=');
        const ShareService* service =
            equals == std::string::npos ? nullptr : serviceNamed(origin.substr(0, equals));
        if (!service)
            return usageError("not KIND=ADDRESS: " + origin + " (" + kindNames() + ")");
        checks.origins[service->kind] = origin.substr(equals + 1);
    }
    if (cache == "none")
        return std::nullopt;
    if (!cache.empty()) {
        checks.cacheFolder = FilePath(cache);
        return std::nullopt;
    }
    // The user's cache folder even for a copy run from its build folder: many a script runs
    // the command line from wherever it lies.
    checks.cacheFolder = userFilesFor("/", false, processEnvironment).cacheFolder;
    return std::nullopt;
}

} // namespace

std::optional<SearchSite> findSite(const std::string& name) {
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    const bool numeric = error == std::errc() && end == name.data() + name.size();
    const Text asText = utf8ToText(name);
    for (const Site& site : siteCatalogue()) {
        if ((numeric && site.index == number) || literal(site.caption) == asText ||
            asciiLower(asText) == Text(site.shareHost))
            return siteOf(site);
    }
    return std::nullopt;
}

Parsed parseCommandLine(int argc, const char* const* argv) {
    CLI::App app{"Searches public share sites for a keyword through the web search engine and "
                 "prints every hit's title and address.",
                 "shareseek-cli"};
    app.footer(footer);
    app.set_version_flag("--version", cliVersionText);
    std::string keyword;
    std::vector<std::string> siteNames, hosts;
    int pages = maxPagesPerSite, parallel = 1;
    double timeout = 0;
    std::string format = "text", proxy;
    std::vector<std::string> engineNames, engineHosts;
    Options options;
    app.add_option("KEYWORD", keyword, "what to search for")->required();
    app.add_option("-s,--site", siteNames,
                   "a built-in site by number (1-22), caption (百度网盘) or host; repeatable; "
                   "default: all 22");
    app.add_option("--host", hosts, "an extra share host, as in the extra-sites list; repeatable");
    std::vector<std::string> channels;
    app.add_option("--channel", channels,
                   "a public channel whose preview pages are searched too (its name); "
                   "repeatable; with channels and no -s or --host, only the channels");
    std::string channelsFile;
    app.add_option("--channels-file", channelsFile, "channels, one name a line");
    app.add_option("--channel-host", options.plan.channelHost,
                   "where channels' preview pages are asked (default t.me; a test server)");
    app.add_option("--pages", pages, "at most N pages per site (default: all, up to the page cap)");
    app.add_option("-j,--parallel", parallel,
                   "up to K further pages in flight at once (default 1: one at a time, as the "
                   "window does)");
    app.add_option("-f,--format", format, "text (the export file's form), tsv, csv, json, ndjson");
    app.add_option("-o,--output", options.output, "write there (default: standard output)");
    app.add_flag("--dedupe", options.plan.dedupe,
                 "leave out a row of a share already given (the same service and share), or "
                 "of an address already given");
    std::vector<std::string> kinds;
    app.add_option("--kind", kinds,
                   "keep only rows of these share services: " + kindNames() +
                       " (comma-separated or repeated)")
        ->delimiter(',');
    app.add_option("--engine", engineNames,
                   "the search engines to ask, in order: baidu, bing, sogou, so360 (comma-"
                   "separated); a site whose engine asks for verification goes on with the "
                   "next (default: baidu alone)")
        ->delimiter(',');
    app.add_option("--engine-host", engineHosts,
                   "ask an engine at another host: [NAME=]host[:port] (a test server; NAME "
                   "defaults to baidu); repeatable");
    app.add_option("--timeout", timeout, "seconds one page may take at most");
    app.add_option("--proxy", proxy,
                   "fetch every request through this proxy: host:port (HTTP; https through a "
                   "tunnel) or socks5h://host:port (SOCKS5)");
    app.add_flag("--resolve", options.plan.resolve,
                 "resolve the engine's redirect address of each row whose page named no target, "
                 "one request at a time (each one a request to the engine)");
    long long resolveGap = options.plan.resolvePace.gap.count();
    app.add_option("--resolve-gap", resolveGap,
                   "milliseconds between two such requests (default 1000: faster ones make the "
                   "engine ask for verification)");
    app.add_flag("--check", options.checks.check,
                 "ask each row's share service whether the share is still there: adds status "
                 "(alive, dead, needs_code, unknown) and reason");
    app.add_flag("--alive-only", options.checks.aliveOnly,
                 "only rows whose share is alive (checks them, as --check)");
    long long checkGap = options.checks.pace.gap.count();
    app.add_option("--check-gap", checkGap,
                   "milliseconds between two requests to one share service (default 300)");
    std::vector<std::string> checkOrigins;
    app.add_option("--check-origin", checkOrigins,
                   "ask a share service elsewhere: KIND=http://host:port (a test server); "
                   "repeatable");
    std::string cache;
    app.add_option("--cache", cache,
                   "the folder of the remembered verdicts (default: $XDG_CACHE_HOME/shareseek); "
                   "\"none\" remembers nothing");
    app.add_flag("-q,--quiet", options.quiet, "no progress");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return Exit{app.help(), 0};
    } catch (const CLI::CallForVersion&) {
        return Exit{std::string(cliVersionText) + "\n", 0};
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }

    if (stripSpaces(utf8ToText(keyword)).empty())
        return usageError("the keyword is empty");
    if (pages < 1)
        return usageError("--pages must be at least 1");
    if (parallel < 1)
        return usageError("--parallel must be at least 1");
    if (timeout < 0)
        return usageError("--timeout must not be negative");
    const auto found = formats.find(format);
    if (found == formats.end())
        return usageError("unknown format: " + format + " (text, tsv, csv, json, ndjson)");
    options.format = found->second;
    for (const std::string& name : siteNames) {
        const std::optional<SearchSite> site = findSite(name);
        if (!site)
            return usageError("no such site: " + name);
        options.plan.sites.push_back(*site);
    }
    if (!channelsFile.empty()) {
        const std::optional<std::string> listed = readWholeFile(FilePath(channelsFile));
        if (!listed)
            return usageError("cannot read " + channelsFile);
        for (std::string& name : channelNamesOf(*listed))
            channels.push_back(std::move(name));
    }
    for (const std::string& name : channels)
        if (!isChannelName(name))
            return usageError("not a channel's name: " + name);
    if (siteNames.empty() && (channels.empty() || !hosts.empty()))
        for (const Site& site : siteCatalogue())
            options.plan.sites.push_back(siteOf(site));
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        const Text host = utf8ToText(hosts[i]);
        if (host.empty() || searchForward(host, Text(";")) > 0)
            return usageError("not a host: " + hosts[i]);
        options.plan.sites.push_back({firstExtraSiteIndex + static_cast<int>(i), host, host});
    }
    if (const std::optional<Exit> wrong = readEngineOptions(options.plan, engineNames, engineHosts))
        return *wrong;
    for (std::size_t i = 0; i < channels.size(); ++i)
        options.plan.sites.push_back(
            {.siteIndex = firstExtraSiteIndex + static_cast<int>(hosts.size() + i),
             .caption = utf8ToText(channels[i]),
             .shareHost = Text(channels[i]),
             .channel = channels[i]});
    options.plan.keyword = utf8ToText(keyword);
    options.plan.maxPages = std::min(pages, maxPagesPerSite);
    options.plan.parallel = parallel;
    if (timeout > 0) {
        const auto seconds =
            std::chrono::seconds(std::max<long long>(1, static_cast<long long>(timeout)));
        options.plan.limits.totalTimeout = seconds;
        options.plan.limits.stallTimeout = std::min(options.plan.limits.stallTimeout, seconds);
        options.plan.limits.connectTimeout =
            std::min(options.plan.limits.connectTimeout,
                     std::chrono::milliseconds(static_cast<long long>(timeout * 1000)));
    }
    if (!proxy.empty()) {
        options.plan.proxyAddress = Text(proxy);
        options.checks.pace.proxy = proxy;
    }
    if (resolveGap < 0)
        return usageError("--resolve-gap must not be negative");
    options.plan.resolvePace.gap = std::chrono::milliseconds(resolveGap);
    for (const std::string& name : kinds) {
        const ShareService* service = serviceNamed(name);
        if (!service)
            return usageError("no such share service: " + name + " (" + kindNames() + ")");
        options.plan.kinds.insert(service->kind);
    }
    if (const std::optional<Exit> wrong =
            readCheckOptions(options.checks, checkGap, checkOrigins, cache))
        return *wrong;
    return options;
}

} // namespace shareseek::cli
