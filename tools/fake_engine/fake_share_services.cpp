/*
 * Runs one loopback server that answers for every fake share service and picks each answer from
 * the share id. The handler reads each request on a connection and counts it. It waits at the test
 * gate and then the set latency, records when the request arrived, and hands it to
 * routeShareRequest. Refusals go back as they are. Routed requests go to answer, which sends
 * either a hostile behaviour or the service's own settled answer for the id's state. Content set
 * by tests and the start records share one mutex, and the counters are atomics read from test
 * threads.
 */
#include "fake_engine/fake_share_services.h"

#include "fake_engine/fake_share_answers.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace shareseek::fake {
namespace {

using namespace std::chrono_literals;

struct Prefix {
    std::string_view prefix;
    ShareState state;
};
// Checked before the id's number, in this order; the first prefix an id starts with decides its
// state.
constexpr Prefix hostile[] = {
    {"Limit", ShareState::rateLimited}, {"Verify", ShareState::verification},
    {"Slow", ShareState::slow},         {"Endless", ShareState::endless},
    {"Huge", ShareState::huge},         {"Junk", ShareState::malformed},
    {"Html", ShareState::htmlForJson},  {"Down", ShareState::serverDown},
};

// The number starts at the first digit: "Fk000042" gives 42. An id with no digit counts as 1,
// which makes it alive.
long numberIn(std::string_view id) {
    const std::size_t digits = id.find_first_of("0123456789");
    return digits == std::string_view::npos
               ? 1
               : std::strtol(std::string(id.substr(digits)).c_str(), nullptr, 10);
}

void answer(Connection& c, const Routed& routed, const FakeShareContent& content, int port) {
    switch (fakeShareState(routed.id)) {
    case ShareState::rateLimited:
        c.send(jsonAnswer(R"({"code":"TooManyRequests"})", "429 Too Many Requests"));
        return;
    case ShareState::verification:
        // To another host than the one asked: the same server under its other name.
        c.send(httpResponse("",
                            std::string("Location: http://localhost:")
                                .append(std::to_string(port))
                                .append("/verify/captcha\r\n"),
                            "302 Found"));
        return;
    case ShareState::slow:
        std::this_thread::sleep_for(3s);
        // After the wait the share is always answered as alive, whatever its number says.
        c.send(routed.settled(ShareState::alive, content));
        return;
    case ShareState::endless:
        // The head promises 100000000 bytes, but only 1 KiB of spaces goes out every 200 ms, about
        // 5 KiB a second, so the body would take some 19500 seconds. The loop ends when the server
        // stops or a send fails.
        c.send("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000000\r\n\r\n");
        while (!c.stopping() && c.send(std::string(1024, ' ')))
            std::this_thread::sleep_for(200ms);
        return;
    case ShareState::huge: {
        // 64u << 20 is 67108864 bytes, sent as 1024 blocks of 65536 '[' characters; a failed send
        // ends it early.
        const std::size_t size = 64u << 20;
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: ";
        c.send(head.append(std::to_string(size)).append("\r\n\r\n"));
        const std::string block(1 << 16, '[');
        for (std::size_t sent = 0; sent < size && c.send(block); sent += block.size()) {
        }
        return;
    }
    case ShareState::malformed:
        // For JSON services the body breaks off just after a list opens; page services get a page
        // with no title and no body.
        c.send(routed.json ? jsonAnswer(R"({"code":0,"data":{"list":[)") : pageAnswer("", ""));
        return;
    case ShareState::htmlForJson:
        c.send(pageAnswer("502 Bad Gateway", "<h1>502 Bad Gateway</h1>"));
        return;
    case ShareState::serverDown:
        c.send(pageAnswer("分享不存在",
                          "<div class=\"error off\">您访问的页面暂时不存在，分享已失效</div>",
                          "503 Service Unavailable"));
        return;
    default:
        // Only alive, dead and needsCode reach here, since every other state has its own case; the
        // route's settled callback writes the service's own form of answer.
        c.send(routed.settled(fakeShareState(routed.id), content));
    }
}

} // namespace

ShareState fakeShareState(std::string_view id) {
    for (const Prefix& kind : hostile)
        if (id.starts_with(kind.prefix))
            return kind.state;
    // "Fk000006" gives 6 % 4 = 2, dead; "Fk000007" gives 3, needs a code; "Fk000004" gives 0 and
    // "Fk000005" gives 1, both alive.
    switch (numberIn(id) % 4) {
    case 2:
        return ShareState::dead;
    case 3:
        return ShareState::needsCode;
    default:
        return ShareState::alive;
    }
}

std::string fakeRightCode(std::string_view id) {
    char code[8];
    // Number 7 gives (7 + 999) % 1000 = 6, so "c006"; number 0 gives 999, so "c999". The value
    // stays within 0 to 999, so 'c', three digits and the terminator fit in the 8 bytes.
    std::snprintf(code, sizeof code, "c%03ld", (numberIn(id) + 999) % 1000);
    return code;
}

FakeShareServices::FakeShareServices()
    : server_([this](Connection& c) {
          // A connection is served request after request until readRequest yields none.
          while (const auto request = c.readRequest()) {
              // The time is taken before the gate and the latency wait, so starts() reports
              // arrival and not answer time.
              const auto arrived = std::chrono::steady_clock::now();
              ++requests_;
              {
                  std::unique_lock lock(gateMutex_);
                  // Waits in 20 ms steps, so a stopping server ends the wait even if release never
                  // notifies.
                  while (held_ && !c.stopping())
                      gateOpened_.wait_for(lock, std::chrono::milliseconds(20));
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(latencyMs_.load()));
              const FakeRequest asked = readFakeRequest(*request);
              {
                  std::lock_guard lock(startsMutex_);
                  starts_.push_back({asked.service, arrived});
              }
              // "verify" is the service the verification redirect points at, and it is answered
              // before routing.
              if (asked.service == "verify") {
                  c.send(pageAnswer("安全验证", "<div id=\"captcha\">请完成安全验证</div>"));
              } else if (const Routed routed = routeShareRequest(asked); !routed.refusal.empty()) {
                  ++refused_;
                  c.send(routed.refusal);
              } else {
                  // The server's port is passed so that a verification redirect names this same
                  // server.
                  answer(c, routed, contentOf(routed.id), server_.port());
              }
              // Counted only after the send, and for refusals and captcha pages as well as share
              // answers.
              ++answered_;
          }
      }) {}

void FakeShareServices::hold() {
    std::lock_guard lock(gateMutex_);
    held_ = true;
}

void FakeShareServices::release() {
    {
        std::lock_guard lock(gateMutex_);
        held_ = false;
    }
    // Notified after the lock is dropped; a waiter would in any case recheck within 20 ms.
    gateOpened_.notify_all();
}

std::vector<FakeShareServices::Start> FakeShareServices::starts() const {
    std::lock_guard lock(startsMutex_);
    return starts_;
}

void FakeShareServices::setContent(const std::string& id, FakeShareContent content) {
    // contents_ is guarded by startsMutex_, the same mutex as starts_.
    std::lock_guard lock(startsMutex_);
    contents_[id] = std::move(content);
}

FakeShareContent FakeShareServices::contentOf(const std::string& id) const {
    {
        std::lock_guard lock(startsMutex_);
        if (const auto found = contents_.find(id); found != contents_.end())
            return found->second;
    }
    // An id no test has set gets its default content, built outside the lock.
    return defaultFakeContent(id);
}

std::map<ShareKind, std::string> FakeShareServices::origins() const {
    std::map<ShareKind, std::string> origins;
    for (const ShareService& service : shareServices())
        origins[service.kind] = server_.url(std::string("/").append(service.name));
    return origins;
}

} // namespace shareseek::fake
