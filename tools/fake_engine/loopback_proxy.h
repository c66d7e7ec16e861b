#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// What the test proxies share: a listening socket on 127.0.0.1 at a port the system picks, a
// thread for each client, connections only to loopback (an address, or a name the proxy alone
// knows: "localhost", any "*.test", which nobody else resolves), and the target port of every
// connection carried.
namespace shareseek::fake {

class LoopbackProxy {
public:
    // `serve` speaks the proxy's protocol with one client; the socket is closed after it.
    using Serve = std::function<void(int client)>;
    explicit LoopbackProxy(Serve serve);
    ~LoopbackProxy();
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;

    int port() const { return port_; }
    std::vector<int> carried() const;

    // A connection to `host`:`port` when the host is loopback's, recorded as carried; -1 else.
    int connectTo(std::string_view host, int port);

private:
    void acceptLoop();

    Serve serve_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<int> carried_;
    std::vector<std::thread> threads_;
    std::thread acceptThread_;
};

bool readExactly(int fd, std::uint8_t* buffer, std::size_t size);
bool sendAll(int fd, std::string_view bytes);
// Copies bytes both ways until either side closes or stays silent for 5 s.
void relay(int a, int b);

} // namespace shareseek::fake
