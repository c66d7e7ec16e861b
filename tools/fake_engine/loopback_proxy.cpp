/*
 * Provides the socket layer for the fake proxies. A listener on a free loopback port has an accept
 * thread that starts one thread per client, and each runs the given serve function and then closes
 * its socket. Helpers read or send whole byte runs, relay two sockets, and connect only to
 * loopback names. connectTo records the port of each connection it makes, for tests. The
 * destructor stops accepting and joins every thread, so it waits until each served client is done.
 */
#include "fake_engine/loopback_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace shareseek::fake {

// recv may return fewer bytes than asked, so the loop keeps reading; it returns false if the peer
// closes or fails before size bytes arrive.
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

bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a send to a closed peer into an error return rather than a SIGPIPE.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void relay(int a, int b) {
    pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    char buffer[16384];
    for (;;) {
        // The relay ends after 5 seconds with no traffic either way, or on a poll error.
        if (::poll(fds, 2, 5000) <= 0)
            return;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            // A recv of 0 means that side has closed; either that or a failed send ends the relay,
            // and the caller then closes both sockets.
            if (n <= 0 ||
                !sendAll(fds[1 - i].fd, std::string_view(buffer, static_cast<std::size_t>(n))))
                return;
        }
    }
}

LoopbackProxy::LoopbackProxy(Serve serve) : serve_(std::move(serve)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the system pick a free port, which getsockname then reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listenFd_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackProxy::~LoopbackProxy() {
    stopping_ = true;
    ::shutdown(listenFd_, SHUT_RDWR);
    ::close(listenFd_);
    acceptThread_.join();
    for (std::thread& thread : threads_)
        thread.join();
}

std::vector<int> LoopbackProxy::carried() const {
    std::lock_guard lock(mutex_);
    return carried_;
}

int LoopbackProxy::connectTo(std::string_view host, int port) {
    const bool loopback =
        host == "127.0.0.1" || host == "localhost" || (host.size() > 5 && host.ends_with(".test"));
    if (!loopback || port < 1 || port > 65535)
        return -1;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(upstream, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        ::close(upstream);
        return -1;
    }
    std::lock_guard lock(mutex_);
    carried_.push_back(port);
    return upstream;
}

void LoopbackProxy::acceptLoop() {
    while (!stopping_) {
        const int client = ::accept(listenFd_, nullptr, nullptr);
        if (client < 0)
            return;
        // threads_ grows under mutex_ while the accept thread runs; the destructor reads it only
        // after that thread is joined.
        std::lock_guard lock(mutex_);
        threads_.emplace_back([this, client] {
            serve_(client);
            ::close(client);
        });
    }
}

} // namespace shareseek::fake
