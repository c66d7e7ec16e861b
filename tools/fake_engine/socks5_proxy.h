#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A SOCKS5 proxy on 127.0.0.1 at a port the system picks, that connects only to 127.0.0.1 (an
// address, or a name it alone knows: "localhost", "*.test") and records the port of every
// connection it carried (no authentication, CONNECT only).
namespace shareseek::fake {

class Socks5Proxy {
public:
    Socks5Proxy();
    ~Socks5Proxy();
    Socks5Proxy(const Socks5Proxy&) = delete;
    Socks5Proxy& operator=(const Socks5Proxy&) = delete;

    // "socks5h://127.0.0.1:port": names are resolved by the proxy
    std::string address() const;
    // The target ports of the connections carried so far.
    std::vector<int> carried() const;

private:
    void acceptLoop();
    void serve(int client);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<int> carried_;
    std::vector<std::thread> threads_;
    std::thread acceptThread_;
};

} // namespace shareseek::fake
