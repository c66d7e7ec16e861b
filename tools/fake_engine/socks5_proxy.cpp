#include "fake_engine/socks5_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace shareseek::fake {
namespace {

bool readExactly(int fd, std::uint8_t* buffer, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::recv(fd, buffer, size, 0);
        if (n <= 0)
            return false;
        buffer += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool sendAll(int fd, const std::uint8_t* buffer, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, buffer, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        buffer += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies bytes both ways until either side closes.
void relay(int a, int b) {
    pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    std::uint8_t buffer[16384];
    for (;;) {
        if (::poll(fds, 2, 5000) <= 0)
            return;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            if (n <= 0 || !sendAll(fds[1 - i].fd, buffer, static_cast<std::size_t>(n)))
                return;
        }
    }
}

} // namespace

Socks5Proxy::Socks5Proxy() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listenFd_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

Socks5Proxy::~Socks5Proxy() {
    stopping_ = true;
    ::shutdown(listenFd_, SHUT_RDWR);
    ::close(listenFd_);
    acceptThread_.join();
    for (std::thread& thread : threads_)
        thread.join();
}

std::string Socks5Proxy::address() const {
    return std::string("socks5h://127.0.0.1:").append(std::to_string(port_));
}

std::vector<int> Socks5Proxy::carried() const {
    std::lock_guard lock(mutex_);
    return carried_;
}

void Socks5Proxy::acceptLoop() {
    while (!stopping_) {
        const int client = ::accept(listenFd_, nullptr, nullptr);
        if (client < 0)
            return;
        std::lock_guard lock(mutex_);
        threads_.emplace_back([this, client] {
            serve(client);
            ::close(client);
        });
    }
}

void Socks5Proxy::serve(int client) {
    // Greeting: version 5, the methods offered; "no authentication" chosen.
    std::uint8_t head[2];
    if (!readExactly(client, head, 2) || head[0] != 5)
        return;
    std::uint8_t methods[255];
    if (!readExactly(client, methods, head[1]))
        return;
    const std::uint8_t chosen[2] = {5, 0};
    if (!sendAll(client, chosen, 2))
        return;
    // CONNECT to an IPv4 address or a name: only loopback is carried, and the names it knows
    // ("localhost", any "*.test") are loopback's, which nobody else resolves.
    std::uint8_t request[4];
    if (!readExactly(client, request, 4) || request[0] != 5 || request[1] != 1)
        return;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    bool loopback = false;
    if (request[3] == 1) {
        std::uint8_t ip[4];
        if (!readExactly(client, ip, 4))
            return;
        std::memcpy(&target.sin_addr, ip, 4);
        loopback = ntohl(target.sin_addr.s_addr) == INADDR_LOOPBACK;
    } else if (request[3] == 3) {
        std::uint8_t length = 0;
        char name[256] = {};
        if (!readExactly(client, &length, 1) ||
            !readExactly(client, reinterpret_cast<std::uint8_t*>(name), length))
            return;
        const std::string_view host(name, length);
        loopback = host == "localhost" || (host.size() > 5 && host.ends_with(".test"));
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    } else {
        return;
    }
    std::uint8_t port[2];
    if (!readExactly(client, port, 2))
        return;
    std::memcpy(&target.sin_port, port, 2);
    const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
    const bool connected =
        loopback && ::connect(upstream, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    std::uint8_t reply[10] = {5, static_cast<std::uint8_t>(connected ? 0 : 2), 0, 1};
    if (connected) {
        std::lock_guard lock(mutex_);
        carried_.push_back(ntohs(target.sin_port));
    }
    if (sendAll(client, reply, sizeof reply) && connected)
        relay(client, upstream);
    ::close(upstream);
}

} // namespace shareseek::fake
