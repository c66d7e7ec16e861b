#include "server_fixture.h"

#include <gtest/gtest.h>

namespace shareseek::testing {

RunningServer::RunningServer(std::vector<std::string> arguments) {
    // Port 0 lets the system choose a free port; port() reads the bound one back from the service.
    arguments.insert(arguments.begin(), {"shareseek-server", "--listen", "127.0.0.1:0"});
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    server::ParsedServer parsed =
        server::parseServerCommandLine(static_cast<int>(argv.size()), argv.data());
    if (const auto* exit = std::get_if<cli::Exit>(&parsed))
        ADD_FAILURE() << exit->text;
    service_ = std::make_unique<server::Service>(std::get<server::ServerConfig>(parsed));
    EXPECT_TRUE(service_->bind());
    // run keeps the thread busy until stop; the destructor must call stop before join, or the join
    // never returns.
    thread_ = std::thread([this] { service_->run(); });
}

RunningServer::~RunningServer() {
    service_->stop();
    thread_.join();
}

namespace {

// A failed connection gives status 0 and a null body. A body that is not JSON parses to a
// discarded value instead of throwing.
Answer answerOf(const httplib::Result& result) {
    if (!result)
        return {};
    return {result->status, nlohmann::json::parse(result->body, nullptr, false), result->headers};
}

} // namespace

Answer RunningServer::get(const std::string& path, const httplib::Headers& headers) {
    httplib::Client client("127.0.0.1", port());
    client.set_read_timeout(60, 0);
    return answerOf(client.Get(path, headers));
}

Answer RunningServer::post(const std::string& path, const std::string& body,
                           const httplib::Headers& headers) {
    httplib::Client client("127.0.0.1", port());
    client.set_read_timeout(60, 0);
    return answerOf(client.Post(path, headers, body, "application/json"));
}

// arguments[3] is the --cache value, which the cache test overwrites with a folder, so this order
// must be kept.
std::vector<std::string> serverOf(const std::string& engineHost, std::vector<std::string> more) {
    std::vector<std::string> arguments{"--engine-host", engineHost,    "--cache", "none", "-s", "1",
                                       "--host",        "pan.quark.cn"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

} // namespace shareseek::testing
