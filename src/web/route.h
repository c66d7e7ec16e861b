#pragma once

#include "text/text.h"

#include <optional>
#include <string>

// Where one request goes: direct to its host, or through a proxy.
namespace shareseek {

struct Route {
    std::string url;           // the connection's URL: scheme, host and port only
    std::string requestTarget; // what the request line names
    std::string proxy;         // host:port of the proxy; empty to go direct
};

// The route to `address`, or nothing when its host and port make no address that a
// connection could be opened to. `proxyAddress` carries plain-http addresses (the system's
// proxy rule); with `proxyEveryHop`, https ones too, through a tunnel.
std::optional<Route> routeFor(const Text& address, const std::optional<Text>& proxyAddress,
                              bool proxyEveryHop);

} // namespace shareseek
