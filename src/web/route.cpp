#include "web/route.h"

#include "text/percent_encoding.h"
#include "web/address.h"
#include "web/curl_session.h"

namespace shareseek {

std::optional<Route> routeFor(const Text& address, const std::optional<Text>& proxyAddress,
                              bool proxyEveryHop) {
    const bool secure = isSecureAddress(address);
    const std::string host = hostOf(address).bytes();
    const int defaultPort = secure ? 443 : 80;
    // Port 0 stands for the scheme's default port.
    const int givenPort = portOf(address);
    const int port = givenPort == 0 ? defaultPort : givenPort;
    std::string authority = host;
    if (port != defaultPort) {
        authority += ':';
        authority += std::to_string(port);
    }
    const std::string origin = (secure ? "https://" : "http://") + authority;

    Route route;
    route.url = origin + "/";
    // The system's proxy list names a proxy for plain http only, and secure addresses go
    // direct; a caller may have it carry secure ones too, through a tunnel.
    const bool viaProxy = proxyAddress.has_value() && (!secure || proxyEveryHop);
    if (viaProxy)
        route.proxy = proxyAddress->bytes();
    const std::string path = percentEncodeForRequest(objectPathOf(address).view());
    // A plain-http request through an HTTP proxy names the whole address; a tunnel (https,
    // or any request through a SOCKS proxy) the path alone.
    const bool socks = viaProxy && route.proxy.starts_with("socks");
    route.requestTarget = viaProxy && !secure && !socks ? origin + path : path;

    const CurlUrl check(curl_url());
    if (host.empty() || port < 1 || port > 65535 || !check ||
        curl_url_set(check.get(), CURLUPART_URL, route.url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    return route;
}

} // namespace shareseek
