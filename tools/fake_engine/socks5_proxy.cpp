#include "fake_engine/socks5_proxy.h"

#include <algorithm>

#include <unistd.h>

#include <cstdint>
#include <string_view>

namespace shareseek::fake {

Socks5Proxy::Socks5Proxy() : proxy_([this](int client) { serve(client); }) {}

std::string Socks5Proxy::address() const {
    return std::string("socks5h://127.0.0.1:").append(std::to_string(proxy_.port()));
}

void Socks5Proxy::serve(int client) {
    // Greeting: version 5, the methods offered; "no authentication" chosen when offered, and
    // "no acceptable method" otherwise, as a proxy without passwords answers.
    std::uint8_t head[2];
    if (!readExactly(client, head, 2) || head[0] != 5 || head[1] == 0)
        return;
    std::uint8_t methods[255];
    if (!readExactly(client, methods, head[1]))
        return;
    if (std::find(methods, methods + head[1], 0) == methods + head[1]) {
        sendAll(client, std::string_view("\5\xFF", 2));
        return;
    }
    if (!sendAll(client, std::string_view("\5\0", 2)))
        return;
    // CONNECT to an IPv4 address or a name.
    std::uint8_t request[4];
    if (!readExactly(client, request, 4) || request[0] != 5 || request[1] != 1)
        return;
    std::string host;
    if (request[3] == 1) {
        std::uint8_t ip[4];
        if (!readExactly(client, ip, 4))
            return;
        for (const std::uint8_t part : ip)
            host.append(host.empty() ? "" : ".").append(std::to_string(part));
    } else if (request[3] == 3) {
        std::uint8_t length = 0;
        char name[256] = {};
        if (!readExactly(client, &length, 1) ||
            !readExactly(client, reinterpret_cast<std::uint8_t*>(name), length))
            return;
        host.assign(name, length);
    } else {
        return;
    }
    std::uint8_t port[2];
    if (!readExactly(client, port, 2))
        return;
    const int upstream = proxy_.connectTo(host, port[0] << 8 | port[1]);
    const char reply[10] = {5, static_cast<char>(upstream >= 0 ? 0 : 2), 0, 1};
    if (sendAll(client, std::string_view(reply, sizeof reply)) && upstream >= 0)
        relay(client, upstream);
    if (upstream >= 0)
        ::close(upstream);
}

} // namespace shareseek::fake
