#pragma once

#include "cli/options.h"
#include "search/site_catalogue.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace CLI {
class App;
}

// Every option of shareseek-cli described once: its names, its argument, its help line, where
// its value is read into, and its check, which puts the value into the options.
namespace shareseek::cli {

// What the command line said, before any check.
struct CommandLine {
    std::string keyword;
    std::vector<std::string> sites, hosts, channels;
    std::string channelsFile;
    std::string channelHost;
    std::vector<std::string> channelNames;
    bool channelsHealth = false;
    std::vector<std::string> services, serviceHosts;
    std::string sourcesFile;
    int pages = maxPagesPerSite;
    int parallel = 1;
    std::string format = "text";
    std::optional<std::string> output;
    bool dedupe = false;
    std::vector<std::string> kinds, engines, engineHosts;
    double timeout = 0;
    std::string proxy;
    bool resolve = false;
    long long resolveGap = ResolverPace().gap.count();
    bool check = false, aliveOnly = false, recheck = false;
    std::string minSize;
    std::vector<std::string> fileKinds;
    long long checkGap = CheckPace().gap.count();
    std::vector<std::string> checkOrigins;
    std::string cache;
    std::string sort = "arrival";
    std::string since;
    bool strict = false;
    bool quiet = false;
};

// Where an option's value is read into.
using OptionValue = std::variant<bool CommandLine::*, int CommandLine::*, long long CommandLine::*,
                                 double CommandLine::*, std::string CommandLine::*,
                                 std::optional<std::string> CommandLine::*,
                                 std::vector<std::string> CommandLine::*>;

// Checks what was read and puts it into the options; the message of a usage error when it is
// wrong. Checks run in the table's order, so a check may rely on the ones above it.
using OptionCheck = std::function<std::optional<std::string>(CommandLine&, Options&)>;

struct OptionDescription {
    std::string names;    // as CLI11 takes them: "-s,--site"; a positional has no dash
    std::string argument; // what the help calls its value; empty for a flag
    std::string help;
    OptionValue value;
    OptionCheck check; // none: the value is used as it is by a later check
    bool required = false;
    bool commaSeparated = false; // a list also given as one comma-separated value
};

const std::vector<OptionDescription>& optionTable();

// The options of the checks and of the rows chosen by them (in the table before --cache).
std::vector<OptionDescription> checkOptions();

// The options of the channels' names and health and of the search services (in the table
// after --cache).
std::vector<OptionDescription> sourceOptions();

// `option` made known to `app`, its value read into `cl`.
void addToParser(CLI::App& app, CommandLine& cl, const OptionDescription& option);

// The footer of --help: how rows come, what is remembered, the exit status.
extern const char* const optionsFooter;

} // namespace shareseek::cli
