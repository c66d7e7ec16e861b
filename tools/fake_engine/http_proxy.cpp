/*
 * Serves an HTTP proxy on top of LoopbackProxy. Each client goes to serve, which reads request
 * heads one after another and records each request line. A plain request is rewritten to path form
 * and sent to its loopback host over a new connection. Its whole answer goes back to the client,
 * and the loop then reads the next head. A CONNECT opens a tunnel to its host and relays bytes
 * both ways until one side closes or goes quiet, which ends that client's session. connectTo
 * refuses any host that is not a loopback name.
 */
#include "fake_engine/http_proxy.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace shareseek::fake {
namespace {

// The bytes up to and with the first empty line; what came after stays in `pending`.
std::optional<std::string> readHead(int fd, std::string& pending) {
    // Bytes read past the blank line stay in pending for the next call, whether they begin the
    // next request or are tunnel data.
    for (;;) {
        if (const std::size_t end = pending.find("\r\n\r\n"); end != std::string::npos) {
            std::string head = pending.substr(0, end + 4);
            pending.erase(0, end + 4);
            return head;
        }
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // A connection that closes or fails before a whole head arrives gives no head.
        if (n <= 0)
            return std::nullopt;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

// An answer read whole: its head and as many bytes as its Content-Length says.
std::optional<std::string> readAnswer(int fd) {
    std::string pending;
    std::optional<std::string> answer = readHead(fd, pending);
    if (!answer)
        return std::nullopt;
    std::size_t length = 0;
    // Only these two spellings of the name are looked for; if both appear the later one wins, and
    // an answer with neither counts as a head with no body.
    for (std::string_view key : {"\r\nContent-Length:", "\r\ncontent-length:"})
        if (const std::size_t at = answer->find(key); at != std::string::npos)
            length = std::strtoul(answer->c_str() + at + key.size(), nullptr, 10);
    while (pending.size() < length) {
        char buffer[16384];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return std::nullopt;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
    // Any bytes past Content-Length are dropped.
    return answer->append(pending, 0, length);
}

// "host:port" split; port 0 where none is given.
std::pair<std::string, int> hostAndPort(std::string_view authority, int defaultPort) {
    // "localhost:8080" splits at its last colon into "localhost" and 8080; without a colon the
    // default port is used, and port text that is not a number gives 0, which connectTo refuses.
    const std::size_t colon = authority.rfind(':');
    if (colon == std::string_view::npos)
        return {std::string(authority), defaultPort};
    return {std::string(authority.substr(0, colon)),
            std::atoi(std::string(authority.substr(colon + 1)).c_str())};
}

const std::string_view badGateway = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
const std::string_view badRequest = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";

// The value of the request's Host header (its name's case not minded); empty without one.
std::string hostHeader(const std::string& head) {
    // The search starts at the end of the request line, so that line is never read as a field;
    // "Host:" and "host:" (or "HOST:") match, but mixed case such as "hOSt:" does not.
    std::size_t line = head.find("\r\n");
    while (line != std::string::npos && line + 2 < head.size()) {
        const std::size_t next = head.find("\r\n", line + 2);
        const std::string field = head.substr(line + 2, next - line - 2);
        if (field.size() > 5 && (field[0] == 'H' || field[0] == 'h') &&
            (field.compare(1, 4, "ost:") == 0 || field.compare(1, 4, "OST:") == 0)) {
            const std::size_t value = field.find_first_not_of(' ', 5);
            return value == std::string::npos ? std::string() : field.substr(value);
        }
        line = next;
    }
    return {};
}

} // namespace

// LoopbackProxy runs serve on a thread of its own for each client and closes the client socket
// once serve returns.
HttpProxy::HttpProxy() : proxy_([this](int client) { serve(client); }) {}

std::string HttpProxy::address() const {
    return std::string("127.0.0.1:").append(std::to_string(proxy_.port()));
}

std::vector<std::string> HttpProxy::requestLines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void HttpProxy::serve(int client) {
    std::string pending;
    while (const std::optional<std::string> head = readHead(client, pending)) {
        // Every head's request line is recorded before it is forwarded, tunnelled or refused.
        const std::string line = head->substr(0, head->find("\r\n"));
        {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        }
        if (!line.starts_with("CONNECT ")) {
            if (!forward(client, *head))
                return;
            continue;
        }
        // "CONNECT example.test:443 HTTP/1.1" gives the authority "example.test:443", the text
        // between the eighth character and the next space.
        const std::string authority = line.substr(8, line.find(' ', 8) - 8);
        if (hostHeader(*head) != authority) { // a tunnel names its end twice, alike
            sendAll(client, badRequest);
            return;
        }
        const auto [host, port] = hostAndPort(authority, 443);
        const int upstream = proxy_.connectTo(host, port);
        if (upstream < 0) {
            sendAll(client, badGateway);
            return;
        }
        // Bytes the client sent right after the CONNECT head sit in pending and must go upstream
        // first, or the tunnel would lose them.
        if (sendAll(client, "HTTP/1.1 200 Connection established\r\n\r\n") &&
            sendAll(upstream, pending))
            relay(client, upstream);
        ::close(upstream);
        return;
    }
}

bool HttpProxy::forward(int client, const std::string& head) {
    // "GET http://host:port/path HTTP/1.1" goes on as "GET /path HTTP/1.1".
    const std::size_t space = head.find(' ');
    const std::size_t scheme = head.find("http://", space);
    if (scheme != space + 1)
        return sendAll(client, badGateway);
    const std::size_t path = head.find('/', scheme + 7);
    const std::string authority = head.substr(scheme + 7, path - scheme - 7);
    if (hostHeader(head) != authority) // the server behind us reads its name from Host
        return sendAll(client, badRequest);
    const auto [host, port] = hostAndPort(authority, 80);
    const int upstream = proxy_.connectTo(host, port);
    if (upstream < 0)
        return sendAll(client, badGateway);
    const std::optional<std::string> answer =
        sendAll(upstream, head.substr(0, space + 1).append(head, path)) ? readAnswer(upstream)
                                                                        : std::nullopt;
    ::close(upstream);
    // A failed upstream send or read becomes a 502. The result says whether the client could be
    // written to, and serve reads no further heads when it could not.
    return sendAll(client, answer ? std::string_view(*answer) : badGateway);
}

} // namespace shareseek::fake
