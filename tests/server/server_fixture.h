#pragma once

#include "server/service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <thread>

// A shareseek-server service on a loopback port the system picks, answering on a thread of its
// own until the fixture goes, and a client that asks it.
namespace shareseek::testing {

struct Answer {
    int status = 0;
    nlohmann::json body;
    httplib::Headers headers;
};

class RunningServer {
public:
    // `arguments`: as on shareseek-server's command line (--listen is ours).
    explicit RunningServer(std::vector<std::string> arguments);
    ~RunningServer();

    server::Service& service() { return *service_; }
    int port() const { return service_->port(); }

    Answer get(const std::string& path, const httplib::Headers& headers = {});
    Answer post(const std::string& path, const std::string& body,
                const httplib::Headers& headers = {});

private:
    std::unique_ptr<server::Service> service_;
    std::thread thread_;
};

// The arguments of a server that asks `engineHost` and remembers nothing.
std::vector<std::string> serverOf(const std::string& engineHost,
                                  std::vector<std::string> more = {});

} // namespace shareseek::testing
