/*
 * Describes every option of the command line once, in a table: its names, the label of its
 * argument, its help, the CommandLine member it fills and a reader that moves it into Options or
 * returns an error. optionTable() builds the table on first use, splicing the check options in
 * before --cache and adding the source options at its end. addToParser hands one entry to CLI11,
 * binding it straight to the CommandLine member, and optionsFooter ends the help.
 */
#include "cli/option_table.h"

#include "cli/option_checks.h"
#include "files/whole_file.h"
#include "rank/row_time.h"
#include "shares/share_services.h"
#include "sources/channel_page.h"
#include "text/codepage.h"
#include "text/text_ops.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>

namespace shareseek::cli {
namespace {

using Error = std::optional<std::string>;
using CL = CommandLine;

// The five names --format takes, matched exactly; the reader below refuses any other and lists
// them.
const std::map<std::string, Format> formats{{"text", Format::text},
                                            {"tsv", Format::tsv},
                                            {"csv", Format::csv},
                                            {"json", Format::json},
                                            {"ndjson", Format::ndjson}};

// Each entry is the names, the argument's label, the help, the CommandLine member, its reader
// (nullptr when another entry's reader reads it) and, for some, the flags for required and
// comma-separated.
std::vector<OptionDescription> describeOptions() {
    std::vector<OptionDescription> table{
        {"KEYWORD", "", "what to search for", &CL::keyword,
         [](CL& cl, Options& options) -> Error {
             // Set before the health check below, so the plan has the keyword even for
             // --channels-health.
             options.plan.keyword = utf8ToText(cl.keyword);
             // The health table needs none.
             if (cl.channelsHealth)
                 return std::nullopt;
             // A keyword that stripSpaces leaves empty is refused.
             if (stripSpaces(options.plan.keyword).empty())
                 return "the keyword is empty";
             return std::nullopt;
         },
         true},
        {"-s,--site", "SITE",
         "a built-in site by number (1-22), caption (百度网盘) or host; repeatable; default: all "
         "22",
         &CL::sites,
         [](CL& cl, Options& options) -> Error {
             for (const std::string& name : cl.sites) {
                 // Each name is looked up by findSite and appended; naming a site twice puts it in
                 // the plan twice.
                 const std::optional<SearchSite> site = findSite(name);
                 if (!site)
                     return "no such site: " + name;
                 options.plan.sites.push_back(*site);
             }
             return std::nullopt;
         }},
        {"--host", "HOST", "an extra share host, as in the extra-sites list; repeatable",
         &CL::hosts,
         [](CL& cl, Options&) -> Error {
             // The hosts are only checked here; this reader writes nothing to Options.
             for (const std::string& given : cl.hosts) {
                 const Text host = utf8ToText(given);
                 if (host.empty() || searchForward(host, Text(";")) > 0)
                     return "not a host: " + given;
             }
             return std::nullopt;
         }},
        {"--channel", "NAME",
         "a public channel whose preview pages are searched too (its name); repeatable; with "
         "channels and no -s or --host, only the channels",
         &CL::channels,
         [](CL& cl, Options&) -> Error {
             // The file's names join cl.channels before the check below, so they are checked like
             // those given with --channel; this is why --channels-file has no reader of its own.
             if (!cl.channelsFile.empty()) {
                 const std::optional<std::string> listed = readWholeFile(FilePath(cl.channelsFile));
                 if (!listed)
                     return "cannot read " + cl.channelsFile;
                 for (std::string& name : channelNamesOf(*listed))
                     cl.channels.push_back(std::move(name));
             }
             for (const std::string& name : cl.channels)
                 if (!isChannelName(name))
                     return "not a channel's name: " + name;
             return std::nullopt;
         }},
        {"--channels-file", "FILE", "channels, one name a line (read with --channel's)",
         &CL::channelsFile, nullptr},
        {"--channel-host", "HOST",
         "ask channels' preview pages at this host alone (a test server; default: t.me, then "
         "telegram.me where it fails, the name that worked first next time)",
         &CL::channelHost,
         [](CL& cl, Options& options) -> Error {
             // Copied as given, with no check.
             options.plan.channelHost = cl.channelHost;
             return std::nullopt;
         }},
        {"--pages", "N", "at most N pages per site (default: all, up to the page cap)", &CL::pages,
         [](CL& cl, Options& options) -> Error {
             if (cl.pages < 1)
                 return "--pages must be at least 1";
             // A count above maxPagesPerSite is lowered to it: --pages 1000 asks for no more than
             // the cap.
             options.plan.maxPages = std::min(cl.pages, maxPagesPerSite);
             return std::nullopt;
         }},
        {"-j,--parallel", "K",
         "up to K further pages in flight at once (default 1: one at a time, as the window does)",
         &CL::parallel,
         [](CL& cl, Options& options) -> Error {
             if (cl.parallel < 1)
                 return "--parallel must be at least 1";
             options.plan.parallel = cl.parallel;
             return std::nullopt;
         }},
        {"-f,--format", "FORM", "text (the export file's form), tsv, csv, json, ndjson",
         &CL::format,
         [](CL& cl, Options& options) -> Error {
             // The name must match a key exactly; "JSON" is refused.
             const auto found = formats.find(cl.format);
             if (found == formats.end())
                 return "unknown format: " + cl.format + " (text, tsv, csv, json, ndjson)";
             options.format = found->second;
             return std::nullopt;
         }},
        {"-o,--output", "FILE", "write there (default: standard output)", &CL::output,
         [](CL& cl, Options& options) -> Error {
             options.output = cl.output;
             return std::nullopt;
         }},
        {"--dedupe", "",
         "leave out a row of a share already given (the same service and share), or of an "
         "address already given",
         &CL::dedupe,
         [](CL& cl, Options& options) -> Error {
             options.plan.dedupe = cl.dedupe;
             return std::nullopt;
         }},
        {"--kind", "KIND",
         "keep only rows of these share services: " + kindNames() +
             " (comma-separated or repeated)",
         &CL::kinds, readKinds, false, true},
        {"--engine", "NAME",
         "the search engines to ask, in order: baidu, bing, sogou, so360 (comma-separated); a "
         "site whose engine asks for verification goes on with the next (default: baidu alone)",
         &CL::engines, readEngines, false, true},
        {"--engine-host", "[NAME=]HOST",
         "ask an engine at another host: [NAME=]host[:port] (a test server; NAME defaults to "
         "baidu); repeatable (read with --engine's)",
         &CL::engineHosts, nullptr},
        {"--timeout", "SECONDS", "seconds one page may take at most", &CL::timeout, readTimeout},
        {"--proxy", "ADDRESS",
         "fetch every request through this proxy: host:port (HTTP; https through a tunnel) or "
         "socks5h://host:port (SOCKS5)",
         &CL::proxy,
         [](CL& cl, Options& options) -> Error {
             if (cl.proxy.starts_with("socks5://")) // names resolved by the proxy, never here
                 cl.proxy.insert(6, "h");
             // The searches and the link checks go through the same proxy; an empty address leaves
             // both as they were.
             if (!cl.proxy.empty()) {
                 options.plan.proxyAddress = Text(cl.proxy);
                 options.checks.pace.proxy = cl.proxy;
             }
             return std::nullopt;
         }},
        {"--resolve", "",
         "resolve the engine's redirect address of each row whose page named no target, one "
         "request at a time (each one a request to the engine)",
         &CL::resolve,
         [](CL& cl, Options& options) -> Error {
             options.plan.resolve = cl.resolve;
             return std::nullopt;
         }},
        {"--resolve-gap", "MS",
         "milliseconds between two such requests (default 1000: faster ones make the engine ask "
         "for verification)",
         &CL::resolveGap,
         [](CL& cl, Options& options) -> Error {
             // Zero is allowed; only a negative gap is refused.
             if (cl.resolveGap < 0)
                 return "--resolve-gap must not be negative";
             options.plan.resolvePace.gap = std::chrono::milliseconds(cl.resolveGap);
             return std::nullopt;
         }},
        {"--cache", "FOLDER",
         "the folder of the remembered verdicts (default: $XDG_CACHE_HOME/shareseek); \"none\" "
         "remembers nothing",
         &CL::cache, readCacheFolder},
        {"--sort", "ORDER",
         "the order of the rows: arrival (default), newest, relevance, alive (with --check), "
         "size; the numbers stay the arrival numbers; NDJSON keeps the arrival order",
         &CL::sort,
         [](CL& cl, Options& options) -> Error {
             // Unknown names are refused with the list of the five orders.
             const std::optional<rank::SortOrder> order = rank::sortOrderNamed(cl.sort);
             if (!order)
                 return "unknown order: " + cl.sort + " (arrival, newest, relevance, alive, size)";
             options.rank.order = *order;
             return std::nullopt;
         }},
        {"--since", "WHEN",
         "only rows of that time or later: 30d, 2w, 12h back from the search's start, or a day "
         "(2025-01-01); rows with no time known are left out",
         &CL::since,
         [](CL& cl, Options& options) -> Error {
             // An empty --since leaves options.rank.since unset.
             if (cl.since.empty())
                 return std::nullopt;
             // The text is parsed against a zero time only to test its form; the text itself is
             // what is kept.
             if (!rank::sinceOf(cl.since, rank::Seconds{}))
                 return "not a time: " + cl.since + " (30d, 2w, 12h or 2025-01-01)";
             options.rank.since = cl.since;
             return std::nullopt;
         }},
        {"--strict", "", "only rows whose title or snippet share something with the keyword",
         &CL::strict,
         [](CL& cl, Options& options) -> Error {
             options.rank.strict = cl.strict;
             return std::nullopt;
         }},
        {"-q,--quiet", "", "no progress", &CL::quiet,
         [](CL& cl, Options& options) -> Error {
             options.quiet = cl.quiet;
             return std::nullopt;
         }},
    };
    // The checks before --cache, as they were written in the table.
    const auto cache = std::ranges::find(table, std::string("--cache"), &OptionDescription::names);
    std::vector<OptionDescription> checks = checkOptions();
    table.insert(cache, std::make_move_iterator(checks.begin()),
                 std::make_move_iterator(checks.end()));
    // The sources beside the sites, after --cache: they keep what they learn beside the verdicts.
    for (OptionDescription& option : sourceOptions())
        table.push_back(std::move(option));
    return table;
}

} // namespace

// The help's closing text, on the order of rows, the checks and their remembered verdicts, the
// relevance and time of rows, and the exit status.
const char* const optionsFooter =
    "Rows come in the order the sites' first pages arrived, each site's rows in page order,\n"
    "numbered across sites, as in the window. With --parallel K the further pages of waiting\n"
    "sites are fetched ahead, at most K at a time: the rows are the same, only sooner. The\n"
    "default is 1 because many requests at once make the engine ask for verification sooner.\n"
    "\n"
    "With --check each row whose share is known is asked of its service (at most 2 requests at\n"
    "once and --check-gap apart per service); verdicts that still hold are remembered in\n"
    "$XDG_CACHE_HOME/shareseek (alive a day, dead a week, needs a code half a day, unknown\n"
    "half an hour; a rate limit five minutes; a network failure not at all) and ask nothing,\n"
    "unless --recheck. NDJSON prints each verdict as a line of its own when it\n"
    "comes; the other forms give each row with its status.\n"
    "\n"
    "Each row tells its relevance to the keyword (score, 0-100, and relevant in JSON) and its\n"
    "time where known (a channel message's, or the date its engine printed first in the\n"
    "snippet; time in JSON and a column in TSV and CSV). --sort orders the forms written whole\n"
    "at the end (text, TSV, CSV, JSON); NDJSON writes each row as it comes, so it keeps the\n"
    "arrival order.\n"
    "\n"
    "Exit status: 0 rows were found; 1 no row, and every site answered; 3 no row, and at least\n"
    "one site failed (verification or network); 2 a usage error.";

void addToParser(CLI::App& app, CommandLine& cl, const OptionDescription& option) {
    // The member pointer's type picks the call: a bool member becomes a flag, which takes no
    // argument, and any other becomes an option with a value.
    CLI::Option* added = std::visit(
        [&](auto member) -> CLI::Option* {
            // cl.*member is the CommandLine field itself, so CLI11 writes what it parses straight
            // into cl.
            auto& value = cl.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>)
                return app.add_flag(option.names, value, option.help);
            else
                return app.add_option(option.names, value, option.help);
        },
        option.value);
    // A positional is named by its own name already.
    added->type_name(option.names.starts_with('-') ? option.argument : std::string());
    // Of the entries written in this file only KEYWORD is marked required, so CLI11 refuses a
    // command line without it.
    if (option.required)
        added->required();
    // With ',' as delimiter, "--kind a,b" gives two entries, as two --kind options would.
    if (option.commaSeparated)
        added->delimiter(',');
}

const std::vector<OptionDescription>& optionTable() {
    // A function-local static: built by the first call, once, and the same table is returned on
    // every call after it.
    static const std::vector<OptionDescription> table = describeOptions();
    return table;
}

} // namespace shareseek::cli
