/*
 * Turns the arguments into either Options for a search or an Exit to print. parseCommandLine makes
 * every row of the option table known to a CLI11 parser that reads into one CommandLine, parses,
 * then runs each row's check in table order; each check fills Options or returns a usage message.
 * addSources then appends the catalogue sites, extra hosts, channels and services to the plan.
 * Usage errors end with status 2, help and version with 0.
 */
#include "cli/options.h"

#include "cli/option_table.h"
#include "search/site_catalogue.h"
#include "text/codepage.h"
#include "text/text_ops.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <string_view>

namespace shareseek::cli {
namespace {

// A catalogue site as the plan takes it: no channel and no service are set.
SearchSite siteOf(const Site& site) {
    return {site.index, literal(site.caption), Text(site.shareHost)};
}

// Status 2 marks a usage error; the message comes first, then the one-line usage.
Exit usageError(const std::string& what) {
    return {"shareseek-cli: " + what +
                "\nUsage: shareseek-cli [options] KEYWORD (shareseek-cli --help for the options)\n",
            2};
}

// Where the search goes: the sites named (or all 22, unless only channels were named), then
// the extra hosts, then the channels, numbered on after the hosts.
void addSources(const CommandLine& cl, const std::vector<SearchSite>& services, SearchPlan& plan) {
    // Every catalogue site is added only when no site was named and either nothing else was named
    // or extra hosts were: "--host x" alone searches the catalogue plus x, "--channel c" alone
    // searches only c.
    if (cl.sites.empty() && ((cl.channels.empty() && services.empty()) || !cl.hosts.empty()))
        for (const Site& site : siteCatalogue())
            plan.sites.push_back(siteOf(site));
    for (std::size_t i = 0; i < cl.hosts.size(); ++i) {
        const Text host = utf8ToText(cl.hosts[i]);
        // Extra hosts are numbered from firstExtraSiteIndex in the order given; the host serves as
        // both caption and share host.
        plan.sites.push_back({firstExtraSiteIndex + static_cast<int>(i), host, host});
    }
    // Channels are numbered on after the hosts: with 2 hosts, the first channel gets
    // firstExtraSiteIndex + 2.
    for (std::size_t i = 0; i < cl.channels.size(); ++i)
        plan.sites.push_back(
            {.siteIndex = firstExtraSiteIndex + static_cast<int>(cl.hosts.size() + i),
             .caption = utf8ToText(cl.channels[i]),
             .shareHost = Text(cl.channels[i]),
             .channel = cl.channels[i]});
    // Services come last; their own siteIndex is overwritten so the numbering runs on without
    // gaps.
    const int next = firstExtraSiteIndex + static_cast<int>(cl.hosts.size() + cl.channels.size());
    for (std::size_t i = 0; i < services.size(); ++i) {
        plan.sites.push_back(services[i]);
        plan.sites.back().siteIndex = next + static_cast<int>(i);
    }
}

} // namespace

std::optional<SearchSite> findSite(const std::string& name) {
    int number = 0;
    // A name counts as a number only when all of it parses: "3a" is matched by caption or host,
    // not as site 3.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    const bool numeric = error == std::errc() && end == name.data() + name.size();
    const Text asText = utf8ToText(name);
    for (const Site& site : siteCatalogue()) {
        // The caption must match exactly, while the host comparison lowercases ASCII in the name;
        // the first catalogue site that matches wins.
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
    app.footer(optionsFooter);
    app.set_version_flag("--version", cliVersionText);
    CommandLine cl;
    for (const OptionDescription& option : optionTable())
        addToParser(app, cl, option);
    // The health table is printed without a search, so without a keyword.
    if (std::find(argv + 1, argv + argc, std::string_view("--channels-health")) != argv + argc)
        app.get_option("KEYWORD")->required(false);
    // CLI11 reports help and version by throwing; every other parse error becomes a usage error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return Exit{app.help(), 0};
    } catch (const CLI::CallForVersion&) {
        return Exit{std::string(cliVersionText) + "\n", 0};
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }
    Options options;
    // The first check that objects ends parsing, and the checks after it do not run.
    for (const OptionDescription& option : optionTable())
        if (option.check)
            if (const std::optional<std::string> wrong = option.check(cl, options))
                return usageError(*wrong);
    // Runs after every check, since options.services is only filled by them.
    addSources(cl, options.services, options.plan);
    return options;
}

} // namespace shareseek::cli
