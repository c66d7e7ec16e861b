#pragma once

#include "fake_engine/loopback_proxy.h"

#include <string>
#include <vector>

// A SOCKS5 proxy on 127.0.0.1 that carries connections to loopback only (no authentication,
// CONNECT only).
namespace shareseek::fake {

class Socks5Proxy {
public:
    Socks5Proxy();

    // "socks5h://127.0.0.1:port": names are resolved by the proxy
    std::string address() const;
    // The target ports of the connections carried so far.
    std::vector<int> carried() const { return proxy_.carried(); }

private:
    void serve(int client);

    LoopbackProxy proxy_;
};

} // namespace shareseek::fake
