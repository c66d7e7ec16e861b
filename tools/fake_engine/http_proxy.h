#pragma once

#include "fake_engine/loopback_proxy.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

// An HTTP proxy on 127.0.0.1 that carries requests to loopback only: a plain-http request
// named by its whole address is forwarded, a CONNECT opens a tunnel. It keeps every request
// line it was sent.
namespace shareseek::fake {

class HttpProxy {
public:
    HttpProxy();

    // "127.0.0.1:port", as the proxy settings name an HTTP proxy
    std::string address() const;
    std::vector<std::string> requestLines() const;
    std::vector<int> carried() const { return proxy_.carried(); }

private:
    void serve(int client);
    // Sends one plain-http request on to its host and its answer back.
    bool forward(int client, const std::string& head);

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    LoopbackProxy proxy_;
};

} // namespace shareseek::fake
