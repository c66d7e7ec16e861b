#pragma once

#include "cli/option_table.h"

#include <chrono>
#include <optional>
#include <string>
#include <variant>

// The command line of shareseek-server: where it listens, who may ask, its bounds, and the
// command line's own source options (same names, same meaning), which say what a search asks
// when a request names no channels or sources.
namespace shareseek::server {

struct ServerConfig {
    std::string address = "127.0.0.1";
    int port = 8888;
    std::string token;                  // empty: no token asked (loopback only)
    int maxSearches = 1;                // searches running at once
    std::chrono::seconds queueWait{30}; // how long a search waits for its turn before 503
    int searchesPerMinute = 30;         // per client, searches not answered from the cache
    std::chrono::seconds cacheLifetime{30 * 60};
    std::size_t maxBody = 64 * 1024;        // bytes of a request body
    std::chrono::seconds clientTimeout{10}; // a client that sends or reads slower is dropped
    bool check = false;                     // every search's links asked of their services
    cli::CommandLine sources;               // -s, --host, --channel, ... as given
    cli::Options base;                      // what the source options came to
};

using ParsedServer = std::variant<ServerConfig, cli::Exit>;

ParsedServer parseServerCommandLine(int argc, const char* const* argv);

// A listening address that only this machine can reach.
bool isLoopback(const std::string& address);

inline constexpr const char* serverVersionText = "shareseek-server " SHARESEEK_VERSION;

} // namespace shareseek::server
