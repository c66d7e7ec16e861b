/*
 * Serves search result pages on loopback for tests. Each connection is read once, parsed into an
 * EngineRequest and recorded. It is then held at a per-host gate, delayed by the host's latency
 * and answered according to that host's HostBehaviour. The recorded list, the behaviour map, the
 * held hosts and the stopping flag all share mutex_, and changed_ wakes waiters after each new
 * request, each release and on stop. A failure mode either replaces the answer outright in answer,
 * spoils a rendered page in sendPage, or streams an oversized body through sendRepeated.
 */
#include "fake_engine/fake_search_engine.h"

#include "text/percent_encoding.h"

#include <thread>

namespace shareseek::fake {
namespace {

// Only "&key=" is found, never "?key="; atoi then reads the digits after the '='. For
// "/s?wd=a&pn=100&rn=50" and "pn" this gives 100, and it gives -1 when the key is absent.
int queryNumber(const std::string& path, const std::string& key) {
    const auto at = path.find("&" + key + "=");
    return at == std::string::npos ? -1 : std::atoi(path.c_str() + at + key.size() + 2);
}

// The target is the text between the first two spaces of the request line. Only a wd value
// starting with "site:" fills shareHost and keyword: "site:h1 k" gives host "h1" and keyword "k",
// and "site:h1" alone gives host "h1" and an empty keyword. Any other search leaves both empty.
EngineRequest parseRequest(const std::string& request) {
    EngineRequest parsed;
    const auto space = request.find(' ');
    parsed.path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
    const auto wd = parsed.path.find("?wd=");
    if (wd != std::string::npos) {
        // The value runs to the next '&', or to the end of the path when there is none, because
        // substr clamps the oversized length left by npos.
        const std::string value =
            percentDecode(parsed.path.substr(wd + 4, parsed.path.find('&', wd) - wd - 4));
        if (value.starts_with("site:")) {
            const auto hostEnd = value.find(' ', 5);
            parsed.shareHost = value.substr(5, hostEnd - 5);
            parsed.keyword = hostEnd == std::string::npos ? "" : value.substr(hostEnd + 1);
        }
    }
    parsed.pageOffset = queryNumber(parsed.path, "pn");
    return parsed;
}

// A body of `total` bytes: `unit` again and again, sent as it is made.
void sendRepeated(Connection& connection, std::size_t total, const std::string& unit) {
    connection.send("HTTP/1.1 200 OK\r\nContent-Type: text/html;charset=utf-8\r\n"
                    "Content-Length: " +
                    std::to_string(total) + "\r\n\r\n");
    // The chunk is built from whole units up to at least 64 KiB, so every send carries complete
    // units except a trimmed last one. With "x" the chunk is exactly 65536 bytes, so a 200 MiB
    // body takes 3200 sends.
    std::string chunk;
    while (chunk.size() < (1 << 16))
        chunk += unit;
    // Sending stops early when the connection is stopping or a send fails. After the last,
    // shortened send, sent may overshoot total, which ends the loop. Content-Length was already
    // promised, so an early stop leaves the body short of it.
    for (std::size_t sent = 0; sent < total && !connection.stopping(); sent += chunk.size())
        if (!connection.send(
                std::string_view(chunk).substr(0, std::min(chunk.size(), total - sent))))
            return;
}

void sendHugeBody(Connection& connection) {
    sendRepeated(connection, 200u * 1024 * 1024, "x");
}

// Today's layout made to read in quadratic time by a reader that looks for each heading's
// end (or a reference's end) from every heading (or every '&').
void sendHostileHeadings(Connection& connection) {
    // The 23-byte unit repeats 2850 times in each 65550-byte chunk. So 60 MiB takes 960 sends, the
    // last one cut short, and the final unit is left incomplete.
    sendRepeated(connection, 60u * 1024 * 1024, "<h3 class=\"t\"><a href=\"");
}

// Sends a page, spoilt as the failure says.
void sendPage(Connection& connection, EngineFailure failure, std::string page) {
    const std::string html = "Content-Type: text/html;charset=utf-8\r\n";
    switch (failure) {
    case EngineFailure::brokenText: {
        // The search for the second result starts one byte after the first. The bad bytes
        // therefore land just before the second hit, after the first hit's block. The explicit
        // length of 5 keeps the trailing zero byte, which a plain C-string constructor would drop.
        const auto secondHit =
            page.find("<div class=\"result", page.find("<div class=\"result") + 1);
        if (secondHit != std::string::npos)
            page.insert(secondHit, std::string("\xC0\xAF\xFF\x80\0", 5));
        // A second bad sequence goes at the very start of the page, before httpResponse wraps it
        // with a status line and headers.
        page.insert(0, "\xED\xA0\x80\xF8\x88\x80\x80\x80");
        connection.send(httpResponse(page, html));
        return;
    }
    case EngineFailure::hugeHeaders:
        // The 6000 padding bytes push the headers past the 5000 the enum promises.
        connection.send(httpResponse(page, html + "X-Padding: " + std::string(6000, 'p') + "\r\n"));
        return;
    case EngineFailure::resetMidBody: {
        const std::string response = httpResponse(page, html);
        // Half of the whole response is sent, headers included, so with a padded page the cut
        // falls inside the body. The connection is then reset rather than closed.
        connection.send(std::string_view(response).substr(0, response.size() / 2));
        connection.reset();
        return;
    }
    default:
        connection.send(httpResponse(page, html));
    }
}

} // namespace

// server_ is the last member, so by declaration order it is built after the mutex, maps and
// defaults that its serve callback touches.
FakeSearchEngine::FakeSearchEngine(HostBehaviour defaults, std::size_t paddingBytes)
    : defaults_(defaults), paddingBytes_(paddingBytes),
      server_([this](Connection& c) { serve(c); }) {}

void FakeSearchEngine::setBehaviour(const std::string& shareHost, HostBehaviour behaviour) {
    std::lock_guard lock(mutex_);
    behaviours_[shareHost] = behaviour;
}

// A copy is returned, taken under the lock, so a later setBehaviour cannot change a behaviour
// already being acted on. Hosts that were never set get defaults_.
HostBehaviour FakeSearchEngine::behaviourFor(const std::string& shareHost) const {
    std::lock_guard lock(mutex_);
    const auto found = behaviours_.find(shareHost);
    return found == behaviours_.end() ? defaults_ : found->second;
}

std::vector<EngineRequest> FakeSearchEngine::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// This filters a snapshot taken by requests(), so the lock is not held while matching.
std::vector<EngineRequest> FakeSearchEngine::requestsFor(const std::string& shareHost) const {
    std::vector<EngineRequest> matching;
    for (const EngineRequest& request : requests())
        if (request.shareHost == shareHost)
            matching.push_back(request);
    return matching;
}

// stopping_ is set under the lock before the notify, so a waitAtGate woken by it sees the flag.
// The server is stopped last, after gated connections have been woken.
void FakeSearchEngine::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_.stop();
}

// Held hosts form a set, so holding a host twice still needs only one release.
void FakeSearchEngine::hold(const std::string& shareHost) {
    std::lock_guard lock(mutex_);
    held_.insert(shareHost);
}

void FakeSearchEngine::release(const std::string& shareHost) {
    {
        std::lock_guard lock(mutex_);
        held_.erase(shareHost);
    }
    changed_.notify_all();
}

// At each wake the predicate recounts every recorded request for the host. serve notifies after
// recording, so requests already recorded count at once.
bool FakeSearchEngine::waitForRequests(const std::string& shareHost, std::size_t count,
                                       std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        std::size_t seen = 0;
        for (const EngineRequest& request : requests_)
            seen += request.shareHost == shareHost ? 1 : 0;
        return seen >= count;
    });
}

// The loop polls every 20 ms as well as waking on changed_, because a connection starting to stop
// is not signalled on changed_.
void FakeSearchEngine::waitAtGate(const std::string& shareHost, const Connection& connection) {
    std::unique_lock lock(mutex_);
    while (held_.count(shareHost) != 0 && !stopping_ && !connection.stopping())
        changed_.wait_for(lock, std::chrono::milliseconds(20));
}

void FakeSearchEngine::serve(Connection& connection) {
    // A connection that yields no request is dropped without being recorded.
    const auto request = connection.readRequest();
    if (!request)
        return;
    EngineRequest parsed = parseRequest(*request);
    // The request is recorded before the gate, so waitForRequests sees held requests. A test can
    // therefore wait for arrivals, then release hosts in an order of its choosing.
    parsed.at = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(parsed);
    }
    changed_.notify_all();
    waitAtGate(parsed.shareHost, connection);
    // The behaviour is read after the gate, so a test may change it while the host is held.
    const HostBehaviour behaviour = behaviourFor(parsed.shareHost);
    if (behaviour.latency.count() > 0) {
        const auto until = std::chrono::steady_clock::now() + behaviour.latency;
        // Short sleeps, so that a stopping engine is not held up, ending on the moment itself.
        for (auto now = std::chrono::steady_clock::now(); !connection.stopping() && now < until;
             now = std::chrono::steady_clock::now())
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                until - now, std::chrono::milliseconds(5)));
    }
    // answer reads the behaviour again on its own.
    answer(connection, parsed);
}

void FakeSearchEngine::answer(Connection& connection, const EngineRequest& parsed) {
    const HostBehaviour behaviour = behaviourFor(parsed.shareHost);
    const std::string html = "Content-Type: text/html;charset=utf-8\r\n";
    // The verification path is answered for every host, whatever its failure mode. The text after
    // "from=" up to the end of the path names the host whose pageTitle, if set, becomes the title;
    // for example "?from=h1" uses h1's.
    if (parsed.path.starts_with(fakeVerificationPath)) {
        // Moved here with "?from=<share host>": that host's behaviour may name the title.
        const auto from = parsed.path.find("from=");
        const std::string host = from == std::string::npos ? "" : parsed.path.substr(from + 5);
        const std::string title = behaviourFor(host).pageTitle;
        connection.send(httpResponse(
            title.empty() ? renderVerificationPage() : renderVerificationPage(title), html));
        return;
    }
    if (parsed.path.starts_with("/link?url=")) { // a hit's redirect address
        // Everything after "/link?url=" is percent-decoded and handed to fakeRedirectAnswer.
        connection.send(fakeRedirectAnswer(percentDecode(parsed.path.substr(10))));
        return;
    }
    // Pages are 50 hits apart: pn=100 gives page 2, and a missing pn (-1) or a negative one gives
    // page 0.
    int page = std::max(parsed.pageOffset, 0) / 50;
    // With pages = 3, pn=150 gives page 3, which is past the last page and so becomes page 0
    // again.
    if (behaviour.failure == EngineFailure::repeatsFirstPage && page >= behaviour.pages)
        page = 0;
    // The hit offset is shifted by firstHit. Past the last page there are no hits, and nextPage is
    // false from the last page on; with pages = 2, only page 0 shows the marker.
    PageContent content{.shareHost = parsed.shareHost,
                        .keyword = parsed.keyword,
                        .pageOffset = page * 50 + behaviour.firstHit,
                        .hits = page < behaviour.pages ? behaviour.hitsPerPage : 0,
                        .nextPage = page + 1 < behaviour.pages,
                        .paddingBytes = paddingBytes_,
                        .otherLayout = behaviour.failure == EngineFailure::otherLayout,
                        .hitAddress = behaviour.hitAddress,
                        .hitTitle = behaviour.hitTitle,
                        .hitTitles = behaviour.hitTitles,
                        .hitSnippets = behaviour.hitSnippets,
                        .linkHost = behaviour.redirectsHere ? host() : "www.baidu.com"};
    if (behaviour.failure == EngineFailure::repeatsFirstPage)
        content.nextPage = true; // the engine never says it has no more
    switch (behaviour.failure) {
    // Each case here answers in place and returns, so sendPage never sees these failures.
    case EngineFailure::refuse:
        connection.reset();
        return;
    case EngineFailure::stall:
        // The connection is held open without any answer until the server stops it.
        connection.waitForStop();
        return;
    case EngineFailure::errorPage:
        // This error page is sent with no Content-Type header.
        connection.send(httpResponse("<html><body>500 Internal Server Error</body></html>", "",
                                     "500 Internal Server Error"));
        return;
    case EngineFailure::errorPageWithHits:
        connection.send(httpResponse(renderTodaysPage(content), html, "500 Internal Server Error"));
        return;
    case EngineFailure::verificationWithHits:
        connection.send(httpResponse(renderVerificationPageWithHits(parsed.shareHost), html));
        return;
    case EngineFailure::headingsNeverClosed:
        sendHostileHeadings(connection);
        return;
    case EngineFailure::referencesNeverClosed:
        connection.send(httpResponse(renderUnendedReferencesPage(parsed.shareHost), html));
        return;
    case EngineFailure::headersThenStall:
        // These headers promise 100000 bytes, and no byte of the body is ever sent.
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
        connection.waitForStop();
        return;
    case EngineFailure::hugeBody:
        sendHugeBody(connection);
        return;
    case EngineFailure::redirectLoop:
        // The redirect points to the very path asked for, so a client that keeps following
        // redirects never ends.
        connection.send(httpResponse("", "Location: " + parsed.path + "\r\n", "302 Found"));
        return;
    case EngineFailure::moved:
        // Only "/s?" is moved. The target "/r/s?..." does not start with "/s?", so it falls
        // through to a normal page and the redirect ends after one step.
        if (parsed.path.starts_with("/s?")) {
            connection.send(httpResponse("", "Location: /r" + parsed.path + "\r\n", "302 Found"));
            return;
        }
        break;
    case EngineFailure::verification:
        // The share host goes into "from=" so that the verification branch above can look up its
        // pageTitle.
        connection.send(httpResponse("",
                                     "Location: " + std::string(fakeVerificationPath) +
                                         "?from=" + parsed.shareHost + "\r\n",
                                     "302 Found"));
        return;
    case EngineFailure::unreadable:
        connection.send(httpResponse("<html><head><title>\xE9\xA1\xB5\xE9\x9D\xA2</title></head>"
                                     "<body><p>\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x8D\x87\xE7\xBA\xA7"
                                     "</p></body></html>",
                                     html));
        return;
    default:
        break;
    }
    // The remaining failures reach here. todaysLayout picks the newer renderer, sendPage applies
    // brokenText, hugeHeaders and resetMidBody, and moved requests arrive here for "/r/s?" paths.
    sendPage(connection, behaviour.failure,
             behaviour.failure == EngineFailure::todaysLayout ? renderTodaysPage(content)
                                                              : renderResultsPage(content));
}

} // namespace shareseek::fake
