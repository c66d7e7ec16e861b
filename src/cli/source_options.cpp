/*
 * Describes the command-line options for the channels and search services, each with its name,
 * argument form, help text, the CommandLine member it fills and the function that reads it.
 */
#include "cli/option_checks.h"
#include "cli/option_table.h"

namespace shareseek::cli {

// The options of the sources beside the sites: the channels' host names and health, and the
// search services that answer in JSON. Their checks run after --cache's.
std::vector<OptionDescription> sourceOptions() {
    using CL = CommandLine;
    // --service-host and --sources-file have no reader here; the help for --service-host says it
    // is read with --service's. The --service help is built at run time from builtInServiceNames,
    // so the names it shows follow the built-in services, and its entry passes two further flags
    // to OptionDescription.
    return {
        {"--channel-name", "NAME=HOST:PORT",
         "ask the channels' host NAME (t.me, telegram.me) at HOST:PORT instead, the name in the "
         "request's Host line (a test server); repeatable",
         &CL::channelNames, readChannelNames},
        {"--channels-health", "",
         "print how each channel has done (when it last answered, rows of its last searches, its "
         "last failure; dead ones are skipped) and search nothing; no keyword needed",
         &CL::channelsHealth, readChannelsHealth},
        {"--service-host", "NAME=HOST:PORT",
         "ask a search service at another host (a test server); repeatable (read with "
         "--service's)",
         &CL::serviceHosts, nullptr},
        {"--sources-file", "FILE",
         "user-added search services (default: sources.json beside the window's settings)",
         &CL::sourcesFile, nullptr},
        {"--service", "NAME",
         "search services that answer in JSON, asked besides the sites: a built-in one by its "
         "host (" +
             builtInServiceNames() +
             "), a user-added one by its name, all for every "
             "built-in one (comma-separated or repeated); with services and no -s or --host, only "
             "the channels and services",
         &CL::services, readServices, false, true},
    };
}

} // namespace shareseek::cli
