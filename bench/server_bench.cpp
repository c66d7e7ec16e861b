// shareseek-server under load, on loopback against the fake engine:
//  1. a cached /api/search answer asked by wrk (64 connections, 2 threads): requests per second
//     and the 99th percentile of latency (goal: 5,000 a second, p99 under 20 ms), and the
//     server's memory after a short run and after a long one (the long no higher);
//  2. 50 clients asking 50 different keywords at once: every answer arrives, the most requests
//     the engine saw in any second beside what one search of the window asks, peak memory.
// Usage: shareseek_server_bench [seconds of the long wrk run, default 20]
#include "fake_engine/fake_search_engine.h"
#include "server/service.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

using namespace shareseek;
using namespace std::chrono_literals;

namespace {

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return std::atol(line.c_str() + std::string_view(field).size());
    return -1;
}

// wrk's own summary lines: "Requests/sec:" and the "99%" latency.
void runWrk(int port, int seconds) {
    const std::string command = "wrk -t2 -c64 -d" + std::to_string(seconds) +
                                "s --latency 'http://127.0.0.1:" + std::to_string(port) +
                                "/api/search?kw=%E7%94%B5%E5%BD%B1' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        std::printf("  wrk could not start (apt-get install wrk)\n");
        return;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        const std::string_view text(line);
        if (text.find("Requests/sec") != text.npos || text.find(" 99%") != text.npos ||
            text.find("requests in") != text.npos || text.find("Non-2xx") != text.npos)
            std::printf("  %s", line);
    }
    ::pclose(pipe);
}

server::ServerConfig configFor(const std::string& engineHost) {
    const char* argv[] = {"shareseek-server",
                          "--listen",
                          "127.0.0.1:0",
                          "--engine-host",
                          engineHost.c_str(),
                          "--cache",
                          "none",
                          "-s",
                          "1",
                          "-s",
                          "2",
                          "--rate",
                          "100000",
                          "--queue-wait",
                          "120"};
    return std::get<server::ServerConfig>(
        server::parseServerCommandLine(static_cast<int>(std::size(argv)), argv));
}

} // namespace

int main(int argc, char** argv) {
    const int longRun = argc > 1 ? std::atoi(argv[1]) : 20;
    fake::FakeSearchEngine engine({.pages = 2, .hitsPerPage = 10, .latency = 50ms});
    server::Service service(configFor(engine.host()));
    if (!service.bind())
        return 1;
    std::thread serving([&] { service.run(); });
    httplib::Client client("127.0.0.1", service.port());
    client.Get("/api/search?kw=%E7%94%B5%E5%BD%B1"); // the answer wrk asks for, now cached

    std::printf("cached /api/search, 64 connections:\n");
    runWrk(service.port(), 2);
    const long afterShort = statusKilobytes("VmRSS:");
    runWrk(service.port(), longRun);
    const long afterLong = statusKilobytes("VmRSS:");
    std::printf("  memory after the short run %ld KB, after the long run %ld KB\n", afterShort,
                afterLong);

    const std::size_t asked = engine.requests().size();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> clients;
    std::atomic<int> answered{0};
    for (int i = 0; i < 50; ++i)
        clients.emplace_back([&, i] {
            httplib::Client one("127.0.0.1", service.port());
            one.set_read_timeout(300, 0);
            const auto result = one.Get("/api/search?kw=keyword" + std::to_string(i));
            answered += result && result->status == 200;
        });
    for (std::thread& one : clients)
        one.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::vector<fake::EngineRequest> requests = engine.requests();
    const double rate = static_cast<double>(requests.size() - asked) / seconds;
    std::printf("50 clients, 50 keywords at once: %d of 50 answered in %.1f s; the engine was "
                "asked %zu times, %.1f a second (one search of the window: 4 requests, 2 at "
                "once); peak memory %ld KB\n",
                answered.load(), seconds, requests.size() - asked, rate, statusKilobytes("VmHWM:"));
    service.stop();
    serving.join();
    return answered == 50 ? 0 : 1;
}
