/*
 * Reads the server's command line into a ServerConfig or an exit with its text and code. It
 * registers the server's own options, then only those options from the shared table whose names
 * are in sharedOptions, so they parse into the same CommandLine the tool uses. After parsing it
 * checks in turn the listen address, the token file, the token needed beyond loopback and the
 * numeric bounds, and last runs each shared option's own check against the sources and base
 * options.
 */
#include "server/server_config.h"

#include "files/whole_file.h"

#include <CLI/CLI.hpp>

#include <array>
#include <charconv>

namespace shareseek::server {
namespace {

// The command line's options a server takes too, by their names there.
constexpr std::array sharedOptions{
    "-s,--site",      "--host",    "--channel",      "--channels-file",
    "--channel-host", "--pages",   "--engine",       "--engine-host",
    "--timeout",      "--proxy",   "--check-gap",    "--check-origin",
    "--cache",        "--service", "--service-host", "--sources-file"};

// Names are compared whole as the table spells them, e.g. "-s,--site", not "--site" alone.
bool shared(const cli::OptionDescription& option) {
    for (const char* name : sharedOptions)
        if (option.names == name)
            return true;
    return false;
}

// Every usage error exits with code 2 and points to --help.
cli::Exit usageError(const std::string& what) {
    return {"shareseek-server: " + what +
                "\nUsage: shareseek-server [options] (shareseek-server --help for the options)\n",
            2};
}

// "ADDR:PORT" into the config; false when it is none.
bool readListen(const std::string& listen, ServerConfig& config) {
    // The last colon splits, so a bracketed IPv6 address keeps its colons: "[::1]:8080" gives
    // address ::1 and port 8080.
    const std::size_t colon = listen.rfind(':');
    // No colon, or nothing before it as in ":8080", is refused.
    if (colon == std::string::npos || colon == 0)
        return false;
    int port = 0;
    const char* end = listen.data() + listen.size();
    const auto [last, error] = std::from_chars(listen.data() + colon + 1, end, port);
    // Trailing text as in "8080x", an empty port or one outside 0 to 65535 is refused; 0 is kept
    // and later asks for any free port.
    if (error != std::errc() || last != end || port < 0 || port > 65535)
        return false;
    config.address = listen.substr(0, colon);
    if (config.address.size() > 2 && config.address.front() == '[')
        config.address = config.address.substr(1, config.address.size() - 2);
    config.port = port;
    return true;
}

// The token from its file: the first line, without its line end.
std::optional<std::string> tokenFromFile(const std::string& path) {
    const std::optional<std::string> bytes = readWholeFile(FilePath(path));
    if (!bytes)
        return std::nullopt;
    // With no line end, npos makes substr take the whole text; a file starting with a line end
    // gives an empty token, which the caller refuses.
    return bytes->substr(0, bytes->find_first_of("\r\n"));
}

} // namespace

bool isLoopback(const std::string& address) {
    // A purely textual test: localhost, ::1, or anything starting 127.
    return address == "localhost" || address == "::1" || address.starts_with("127.");
}

ParsedServer parseServerCommandLine(int argc, const char* const* argv) {
    CLI::App app{"Answers share searches over HTTP, in the form chat bots and media apps ask "
                 "such a service, with a page for any browser at /.",
                 "shareseek-server"};
    app.set_version_flag("--version", serverVersionText);
    ServerConfig config;
    std::string listen = "127.0.0.1:8888", tokenFile;
    // Read as plain numbers first so negatives can be refused before they become durations.
    long long queueWait = config.queueWait.count(), minutes = 30;
    app.add_option("--listen", listen,
                   "ADDR:PORT to listen on (default 127.0.0.1:8888; port 0: "
                   "any free port, printed)");
    app.add_option("--token", config.token,
                   "every request but /api/health must carry \"Authorization: Bearer TOKEN\"; "
                   "needed to listen beyond this machine");
    app.add_option("--token-file", tokenFile, "the token, read from the first line of a file");
    app.add_option("--max-searches", config.maxSearches, "searches running at once (default 1)");
    app.add_option("--queue-wait", queueWait,
                   "seconds a search waits for its turn before the answer is 503 (default 30)");
    app.add_option("--rate", config.searchesPerMinute,
                   "searches a minute per client not answered from the cache (default 30)");
    app.add_option("--cache-minutes", minutes,
                   "minutes a search's answer is kept (default 30; 0: none kept)");
    app.add_flag("--check", config.check,
                 "ask each found link's service whether the share is still there (status)");
    // Shared options write into config.sources through the same table the tool's command line
    // uses.
    for (const cli::OptionDescription& option : cli::optionTable())
        if (shared(option))
            cli::addToParser(app, config.sources, option);
    // Help and version are not errors: both exit 0 with their text.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return cli::Exit{app.help(), 0};
    } catch (const CLI::CallForVersion&) {
        return cli::Exit{std::string(serverVersionText) + "\n", 0};
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }
    if (!readListen(listen, config))
        return usageError("not ADDR:PORT: " + listen);
    // Read after parsing, so a token file overrides --token when both are given.
    if (!tokenFile.empty()) {
        std::optional<std::string> token = tokenFromFile(tokenFile);
        if (!token || token->empty())
            return usageError("no token in " + tokenFile);
        config.token = std::move(*token);
    }
    // Checked after the token file, so a token from the file also allows a non-loopback address.
    if (config.token.empty() && !isLoopback(config.address))
        return usageError("listening on " + config.address +
                          " reaches beyond this machine: give a --token or --token-file");
    if (config.maxSearches < 1 || config.searchesPerMinute < 1 || queueWait < 0 || minutes < 0)
        return usageError("--max-searches and --rate must be at least 1, --queue-wait not "
                          "negative");
    config.queueWait = std::chrono::seconds(queueWait);
    config.cacheLifetime = std::chrono::minutes(minutes);
    config.sources.keyword = "-"; // each request names its own
    // The first message a shared check returns becomes the usage error; later checks are not run.
    for (const cli::OptionDescription& option : cli::optionTable())
        if (shared(option) && option.check)
            if (std::optional<std::string> wrong = option.check(config.sources, config.base))
                return usageError(*wrong);
    return config;
}

} // namespace shareseek::server
