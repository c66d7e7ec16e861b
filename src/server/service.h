#pragma once

#include "server/link_checks.h"
#include "server/search_service.h"
#include "server/server_config.h"

#include <memory>

namespace httplib {
class Server;
}

// shareseek-server's HTTP service: its routes over the searches and the checks, who may ask,
// the bounds of a request, and its listening socket.
namespace shareseek::server {

class Service {
public:
    explicit Service(ServerConfig config);
    ~Service();

    // Binds the listening socket; false when it cannot (the address taken, not ours).
    bool bind();
    int port() const { return port_; }
    // Answers until stop(); returns at once when not bound.
    void run();
    void stop();

    SearchService& searches() { return *searches_; }

private:
    void route();
    void routeSearch();
    void routeAuth();
    void routePage();

    ServerConfig config_;
    std::unique_ptr<SearchService> searches_;
    std::unique_ptr<LinkChecks> checks_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = -1;
};

} // namespace shareseek::server
