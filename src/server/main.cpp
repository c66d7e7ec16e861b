// shareseek-server: the search as a local web service for bots, apps and browsers.
#include "server/service.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using namespace shareseek::server;

Service* running = nullptr;

void stopOnSignal(int) {
    if (running)
        running->stop();
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    const ParsedServer parsed = parseServerCommandLine(argc, argv);
    if (const auto* exit = std::get_if<shareseek::cli::Exit>(&parsed)) {
        std::fputs(exit->text.c_str(), exit->status != 0 ? stderr : stdout);
        return exit->status;
    }
    const ServerConfig& config = std::get<ServerConfig>(parsed);
    Service service(config);
    if (!service.bind()) {
        std::fprintf(stderr, "shareseek-server: cannot listen on %s:%d\n", config.address.c_str(),
                     config.port);
        return 1;
    }
    std::printf("shareseek-server: listening on http://%s:%d/\n", config.address.c_str(),
                service.port());
    std::fflush(stdout);
    running = &service;
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    service.run();
    running = nullptr;
    std::fflush(nullptr);
    // Searches still blocked on the network cannot hold the end of the program up.
    std::_Exit(0);
}
