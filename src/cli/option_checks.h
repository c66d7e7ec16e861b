#pragma once

#include "cli/option_table.h"

// The checks of the options that need more than a line, and the names the help lists.
namespace shareseek::cli {

// "baidu, aliyun, quark, ...": what --kind and --check-origin take.
std::string kindNames();
// "baidu, bing, sogou, so360": what --engine takes.
std::string engineNames();

std::optional<std::string> readKinds(CommandLine& cl, Options& options);
// The engines and their hosts (--engine and --engine-host).
std::optional<std::string> readEngines(CommandLine& cl, Options& options);
std::optional<std::string> readTimeout(CommandLine& cl, Options& options);
std::optional<std::string> readCheckOrigins(CommandLine& cl, Options& options);
std::optional<std::string> readCacheFolder(CommandLine& cl, Options& options);
// The names of the channels' host mapped to test servers, and where the one that worked is kept.
std::optional<std::string> readChannelNames(CommandLine& cl, Options& options);
// The channels' health, kept beside the verdicts (read above).
std::optional<std::string> readChannelsHealth(CommandLine& cl, Options& options);
// The services named, built-in and user-added, each where it is asked.
std::optional<std::string> readServices(CommandLine& cl, Options& options);
// The built-in services' names, for the help.
std::string builtInServiceNames();

} // namespace shareseek::cli
