/*
 * Checks the HTTP exchange layer against loopback servers that record each request's exact bytes.
 * It covers the default header text and how a caller's headers, cookies, methods and bodies are
 * sent. It also covers what comes back in the parameters and status, proxies, redirect hops,
 * limits, address encoding and many threads at once. CaptureServer gives every request one fixed
 * reply; MovingServer answers by path prefix, either redirecting or naming the path it was asked
 * for. Both keep what they receive under a mutex, since the serving callback writes the lists the
 * test reads, and both store a request before answering it.
 */
#include "web/http_exchange.h"

#include "fake_engine/loopback_server.h"
#include "support/text_printing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <mutex>
#include <thread>

namespace shareseek {
namespace {

using fake::Connection;
using fake::httpResponse;
using fake::LoopbackServer;
using testing::T;
using namespace std::chrono_literals;

// Answers every request with `reply` and keeps the exact bytes of each request.
class CaptureServer {
public:
    // Members initialise in declaration order and server_ comes last, so the reply, mutex and list
    // exist before the server can call serve; being last, server_ is also the first destroyed.
    explicit CaptureServer(std::string reply = httpResponse("hello"))
        : reply_(std::move(reply)), server_([this](Connection& c) { serve(c); }) {}

    std::string url(std::string_view path = "/") const { return server_.url(path); }
    std::string hostAndPort() const { return server_.hostAndPort(); }
    // Returns a copy made under the lock, so the caller can read it while serve may still append.
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Gives an empty string when no request has arrived yet.
    std::string lastRequest() {
        const auto all = requests();
        return all.empty() ? std::string() : all.back();
    }

private:
    // Reads requests one after another on the connection until readRequest gives none; each is
    // stored before its reply goes out, so once the client holds the answer, lastRequest already
    // shows that request.
    void serve(Connection& c) {
        while (const auto request = c.readRequest()) {
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(*request);
            }
            c.send(reply_);
        }
    }

    std::string reply_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
    LoopbackServer server_;
};

// Keeps the request line and headers through the blank line, dropping any body: for "POST /f
// HTTP/1.1\r\nA: 1\r\n\r\nx=1" it keeps everything before "x=1".
std::string headOf(const std::string& request) {
    return request.substr(0, request.find("\r\n\r\n") + 4);
}

// The whole request is compared, so an added, dropped or reordered line fails; the query goes out
// as given, its %3A and %20 untouched, and the Referer repeats the requested address.
TEST(HttpExchange, WorkerGetSendsTheDefaultHeaderTextByteForByte) {
    CaptureServer server;
    const std::string address = server.url("/s?wd=site%3Aa.com%20x&pn=0");
    const Bytes body = fetch(T(address));
    EXPECT_EQ(body, "hello");
    EXPECT_EQ(server.lastRequest(),
              "GET /s?wd=site%3Aa.com%20x&pn=0 HTTP/1.1\r\n"
              "Host: " +
                  server.hostAndPort() +
                  "\r\n"
                  "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1; QX7ZA; .NET CLR "
                  "2.0.50727; .NET CLR 3.0.04506.648; .NET CLR 3.5.21022)\r\n"
                  "Referer: " +
                  address +
                  "\r\n"
                  "Accept: */*\r\n"
                  "Accept-Language: zh-cn\r\n"
                  "Content-Type: application/x-www-form-urlencoded\r\n\r\n");
}

TEST(HttpExchange, SendsTheCallersHeadersWithoutDuplicates) {
    // Each case gives the caller's extra header text and optional cookie text, the lines the head
    // must hold and the lines it must not.
    struct Case {
        const char* name;
        std::string extra;
        std::optional<Text> cookie;
        std::vector<std::string> expectedLines;
        std::vector<std::string> absentLines;
    };
    // A caller's User-Agent in any letter case replaces the default and is followed directly by
    // Referer; only an exact "Referer" replaces the default one; a caller's Accept-Language keeps
    // the default Accept; cookie text goes on its own Cookie line beside the caller's; an empty
    // line inside the extras is dropped so it cannot end the head early.
    const Case cases[] = {
        {"lower-case user agent line is the agent",
         "user-agent: Bot/2\r\n",
         {},
         {"user-agent: Bot/2\r\n"},
         {"User-Agent: Mozilla"}},
        {"user agent line without a line break",
         "User-Agent: Solo/1",
         {},
         {"User-Agent: Solo/1\r\nReferer: "},
         {"Mozilla"}},
        {"lower-case referer does not count",
         "referer: r",
         {},
         {"referer: r\r\n", "\r\nReferer: http://"},
         {}},
        {"Accept-Language alone still gets Accept",
         "Accept-Language: en",
         {},
         {"Accept-Language: en\r\n", "Accept: */*\r\n"},
         {"zh-cn"}},
        {"cookie text beside a Cookie line",
         "Cookie: a=1",
         T("b=2"),
         {"Cookie: a=1\r\n", "Cookie: b=2\r\n"},
         {}},
        {"an empty line inside is left out",
         "X-A: 1\r\n\r\nX-B: 2",
         {},
         {"X-A: 1\r\nX-B: 2\r\n"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server for each case, so lastRequest is that case's own request.
        CaptureServer server;
        ExchangeParameters exchange{
            .address = T(server.url("/p")), .cookieText = c.cookie, .extraHeaders = T(c.extra)};
        performExchange(exchange);
        const std::string head = headOf(server.lastRequest());
        for (const std::string& line : c.expectedLines)
            EXPECT_NE(head.find(line), std::string::npos) << line << "\n" << head;
        for (const std::string& line : c.absentLines)
            EXPECT_EQ(head.find(line), std::string::npos) << line << "\n" << head;
        EXPECT_EQ(head.find("Accept: */*"), head.rfind("Accept: */*")) << head;
    }
}

TEST(HttpExchange, MethodsAndBodies) {
    CaptureServer server;
    // method 1 gives a POST whose body is the form text.
    ExchangeParameters post{
        .address = T(server.url("/form")), .method = 1, .formText = T("a=1&b=2")};
    performExchange(post);
    std::string request = server.lastRequest();
    EXPECT_TRUE(request.starts_with("POST /form HTTP/1.1\r\n")) << request;
    EXPECT_TRUE(request.ends_with("\r\n\r\na=1&b=2")) << request;
    // After the exchange, bodyBytes holds the form text, the bytes actually sent.
    EXPECT_EQ(post.bodyBytes, "a=1&b=2");

    ExchangeParameters getWithBody{
        .address = T(server.url("/g")), .method = 2, .bodyBytes = Bytes("x\0y", 3)};
    performExchange(getWithBody);
    request = server.lastRequest();
    EXPECT_TRUE(request.starts_with("GET /g HTTP/1.1\r\n")) << request;
    // The length 7 is given so the expected string keeps the zero byte.
    EXPECT_TRUE(request.ends_with(std::string("\r\n\r\nx\0y", 7))) << request;
}

TEST(HttpExchange, ReturnsTheCompleteHeaderTextAndRawResponseHeaders) {
    CaptureServer server(httpResponse("body", "X-Test: 1\r\n"));
    ExchangeParameters exchange{.address = T(server.url("/h"))};
    EXPECT_EQ(performExchange(exchange), "body");
    // After the call, extraHeaders holds the default lines the exchange added besides Host and
    // User-Agent, joined by CRLF with none at the end.
    EXPECT_EQ(exchange.extraHeaders, T("Referer: " + server.url("/h") +
                                       "\r\nAccept: */*\r\nAccept-Language: zh-cn\r\nContent-Type: "
                                       "application/x-www-form-urlencoded"));
    // rawHeaders holds the status line and every response header through the blank line, but not
    // the body.
    EXPECT_EQ(exchange.rawHeaders, T("HTTP/1.1 200 OK\r\nX-Test: 1\r\nContent-Length: 4\r\n"
                                     "Connection: close\r\n\r\n"));
    // No Location line: an empty redirect target receives the raw headers.
    EXPECT_EQ(exchange.redirectTarget, exchange.rawHeaders);

    // A redirect target already supplied stays as it was when the answer has no Location line.
    ExchangeParameters kept{.address = T(server.url("/h")), .redirectTarget = T("keep")};
    performExchange(kept);
    EXPECT_EQ(kept.redirectTarget, T("keep"));
}

// The header block here passes 5000 bytes, so rawHeaders and redirectTarget are both replaced by
// exactly 5000 spaces, while the body still comes back whole.
TEST(HttpExchange, HeadersOfFiveThousandBytesOrMoreReadAsBlanks) {
    CaptureServer server(httpResponse("b", "X-Big: " + std::string(5000, 'x') + "\r\n"));
    ExchangeParameters exchange{.address = T(server.url("/"))};
    EXPECT_EQ(performExchange(exchange), "b");
    EXPECT_EQ(exchange.rawHeaders, T(std::string(5000, ' ')));
    EXPECT_EQ(exchange.redirectTarget, T(std::string(5000, ' ')));
}

// Through a proxy the request line carries the absolute address and the target sees nothing;
// without one, the target gets a request line holding only the path and query.
TEST(HttpExchange, GoesThroughTheProxyOnlyWhenOneIsSupplied) {
    CaptureServer target(httpResponse("direct"));
    CaptureServer proxy(httpResponse("proxied"));
    const std::string address = target.url("/p?q=1");

    ExchangeParameters viaProxy{.address = T(address), .proxyAddress = T(proxy.hostAndPort())};
    EXPECT_EQ(performExchange(viaProxy), "proxied");
    EXPECT_TRUE(proxy.lastRequest().starts_with("GET " + address + " HTTP/1.1\r\n"))
        << proxy.lastRequest();
    EXPECT_TRUE(target.requests().empty());

    ExchangeParameters direct{.address = T(address)};
    EXPECT_EQ(performExchange(direct), "direct");
    // Still one request: the direct exchange went past the proxy.
    EXPECT_EQ(proxy.requests().size(), 1u);
    EXPECT_TRUE(target.lastRequest().starts_with("GET /p?q=1 HTTP/1.1\r\n"));
}

// By default a 302 is followed and rawHeaders describes the last hop's answer; with noRedirect the
// 302's own body comes back and its Location lands in redirectTarget.
TEST(HttpExchange, FollowsRedirectsUnlessToldNotTo) {
    CaptureServer final(httpResponse("final page"));
    CaptureServer redirecting(
        httpResponse("moved", "Location: " + final.url("/end") + "\r\n", "302 Found"));
    ExchangeParameters followed{.address = T(redirecting.url("/start"))};
    EXPECT_EQ(performExchange(followed), "final page");
    EXPECT_TRUE(followed.rawHeaders.view().starts_with("HTTP/1.1 200 OK\r\n"));

    ExchangeParameters held{.address = T(redirecting.url("/start")), .noRedirect = true};
    EXPECT_EQ(performExchange(held), "moved");
    EXPECT_EQ(held.redirectTarget, T(final.url("/end")));
    // One request in total, from the followed exchange, so the held one never reached the final
    // server.
    EXPECT_EQ(final.requests().size(), 1u);

    CaptureServer contentLocation(
        httpResponse("x", "Location: /a\r\nContent-Location: /b\r\n", "200 OK"));
    ExchangeParameters later{.address = T(contentLocation.url("/"))};
    // The redirect target takes any line holding "Location:" (defined so on purpose); a 200
    // is followed nowhere all the same.
    EXPECT_EQ(performExchange(later), "x");
    // Content-Location comes after Location in the answer and its value is the one kept, so the
    // last matching line wins.
    EXPECT_EQ(later.redirectTarget, T("/b"));
}

// Answers each request by its path: a path beginning with one of `moves` is moved to that
// move's address, any other gets a page that names the path it was asked for. Keeps every
// request's first line.
class MovingServer {
public:
    using Moves = std::vector<std::pair<std::string, std::string>>; // path prefix, Location
    // status_ is used for every redirect this server sends, such as "303 See Other"; server_ is
    // declared last for the same reason as in CaptureServer.
    explicit MovingServer(Moves moves, std::string status = "302 Found")
        : moves_(std::move(moves)), status_(std::move(status)),
          server_([this](Connection& c) { serve(c); }) {}

    std::string url(std::string_view path) const { return server_.url(path); }
    std::string hostAndPort() const { return server_.hostAndPort(); }
    // Copies taken under the lock; lines are request lines only, heads run through the blank line.
    std::vector<std::string> requestLines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<std::string> requestHeads() {
        std::lock_guard lock(mutex_);
        return heads_;
    }

private:
    void serve(Connection& c) {
        while (const auto request = c.readRequest()) {
            const std::string line = request->substr(0, request->find("\r\n"));
            {
                std::lock_guard lock(mutex_);
                lines_.push_back(line);
                heads_.push_back(headOf(*request));
            }
            const std::size_t space = line.find(' ');
            const std::string target = line.substr(space + 1, line.rfind(' ') - space - 1);
            // A proxied request names the whole address; the path begins after the host.
            const std::string path =
                target.starts_with("http://") ? target.substr(target.find('/', 7)) : target;
            // The first matching prefix wins, so the order of Moves counts; the prefix "/" matches
            // every path, which makes a server that redirects each request back to itself.
            const auto move = std::find_if(moves_.begin(), moves_.end(), [&](const auto& m) {
                return path.starts_with(m.first);
            });
            // Unmatched paths answer "page of " plus the path, so the body tells the test which
            // address the last hop asked for.
            c.send(move == moves_.end()
                       ? httpResponse("page of " + path)
                       : httpResponse("moved", "Location: " + move->second + "\r\n", status_));
        }
    }

    Moves moves_;
    std::string status_;
    std::mutex mutex_;
    std::vector<std::string> lines_, heads_;
    LoopbackServer server_;
};

TEST(HttpExchange, EachRedirectHopAsksForItsOwnAddress) {
    // Created before the cases so the fourth can redirect to it; having no moves, it only serves
    // pages.
    MovingServer second({});
    struct Case {
        const char* name;
        MovingServer::Moves moves;
        std::string start;
        std::string body;
        std::vector<std::string> firstServerLines;
        int redirects;
    };
    // The cases cover an absolute path on the same host, a relative Location resolved against the
    // directory of "/dir/old", two hops whose fragment is left off the request, and a Location on
    // another server whose hop the first server never sees.
    const Case cases[] = {
        {"another path on the same host",
         {{"/s?", "/r/s?wd=a&pn=0"}},
         "/s?wd=a&pn=0",
         "page of /r/s?wd=a&pn=0",
         {"GET /s?wd=a&pn=0 HTTP/1.1", "GET /r/s?wd=a&pn=0 HTTP/1.1"},
         1},
        {"a path relative to the first",
         {{"/dir/old", "new?x=1"}},
         "/dir/old",
         "page of /dir/new?x=1",
         {"GET /dir/old HTTP/1.1", "GET /dir/new?x=1 HTTP/1.1"},
         1},
        {"two hops, the fragment not sent",
         {{"/a", "/b"}, {"/b", "/c#fragment"}},
         "/a",
         "page of /c",
         {"GET /a HTTP/1.1", "GET /b HTTP/1.1", "GET /c HTTP/1.1"},
         2},
        {"another server",
         {{"/s", second.url("/elsewhere?q=1")}},
         "/s",
         "page of /elsewhere?q=1",
         {"GET /s HTTP/1.1"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new first server per case, so its request lines are that case's alone.
        MovingServer first(c.moves);
        const FetchResult result = fetchWithStatus(T(first.url(c.start)));
        EXPECT_EQ(result.body, c.body);
        EXPECT_EQ(first.requestLines(), c.firstServerLines);
        EXPECT_TRUE(result.status.succeeded()) << result.status.error;
        // redirects counts the hops followed, one for each Location obeyed.
        EXPECT_EQ(result.status.redirects, c.redirects);
    }
    // Across all cases only the fourth reached the second server, exactly once.
    EXPECT_EQ(second.requestLines(), std::vector<std::string>{"GET /elsewhere?q=1 HTTP/1.1"});
}

TEST(HttpExchange, ARedirectThroughTheProxyNamesTheNewAddress) {
    MovingServer proxy(MovingServer::Moves{{"/s", "/r/s"}});
    const std::string origin = "http://127.0.0.1:9"; // never connected to: the proxy answers
    ExchangeParameters exchange{.address = T(origin + "/s?wd=x"),
                                .proxyAddress = T(proxy.hostAndPort())};
    // The redirect's path is joined to the origin, not to the proxy's address, and sent to the
    // proxy again as an absolute address.
    EXPECT_EQ(performExchange(exchange), "page of /r/s");
    EXPECT_EQ(proxy.requestLines(), (std::vector<std::string>{"GET " + origin + "/s?wd=x HTTP/1.1",
                                                              "GET " + origin + "/r/s HTTP/1.1"}));
}

// The caller's cookies were meant for the first host: a hop to another host goes without
// them, a hop on the same host keeps them, and each hop's Referer names its own address.
TEST(HttpExchange, TheCallersCookiesStayWithTheirHostOnARedirect) {
    CaptureServer other;
    // "localhost" is another host name for a loopback server.
    const std::string otherAddress =
        "http://localhost:" + other.hostAndPort().substr(other.hostAndPort().find(':') + 1) + "/x";
    // "/same" moves to another path on the first server; "/away" moves to the other server under
    // the name localhost, so its host differs from 127.0.0.1.
    MovingServer first(MovingServer::Moves{{"/same", "/there"}, {"/away", otherAddress}});
    for (const char* start : {"/same", "/away"}) {
        SCOPED_TRACE(start);
        ExchangeParameters exchange{.address = T(first.url(start)), .cookieText = T("sid=1")};
        performExchange(exchange);
    }
    // Three heads on the first server: "/same", its hop "/there", then "/away"; the hop that
    // follows "/away" is seen only by the other server.
    const std::vector<std::string> firstLines = first.requestHeads();
    ASSERT_EQ(firstLines.size(), 3u);
    EXPECT_NE(firstLines[1].find("Cookie: sid=1\r\n"), std::string::npos) << "same host";
    // The hop's Referer is the hop's own address, not the one the exchange started from.
    EXPECT_NE(firstLines[1].find("Referer: " + first.url("/there") + "\r\n"), std::string::npos)
        << firstLines[1];
    ASSERT_EQ(other.requests().size(), 1u);
    EXPECT_EQ(other.lastRequest().find("Cookie:"), std::string::npos) << other.lastRequest();
    EXPECT_NE(other.lastRequest().find("Referer: " + otherAddress + "\r\n"), std::string::npos)
        << other.lastRequest();
}

// A proxy told to carry every hop carries a redirect to https too, through a tunnel, instead
// of letting it go direct.
TEST(HttpExchange, AProxyForEveryHopCarriesTheHttpsHopsToo) {
    std::mutex mutex;
    std::vector<std::string> seen;
    // Records each request line; it refuses any CONNECT with 403 and closes, and answers any other
    // request with a redirect to https on port 9.
    LoopbackServer proxy([&](Connection& c) {
        while (const auto request = c.readRequest()) {
            const std::string line = request->substr(0, request->find("\r\n"));
            {
                std::lock_guard lock(mutex);
                seen.push_back(line);
            }
            if (line.starts_with("CONNECT ")) { // a tunnel it will not open
                c.send("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
                return;
            }
            c.send(httpResponse("", "Location: https://127.0.0.1:9/secure\r\n", "302 Found"));
        }
    });
    // Without everyHop the https hop goes direct and the proxy sees only the first GET; with it,
    // the proxy is asked to open a tunnel; neither way can succeed.
    for (const bool everyHop : {false, true}) {
        SCOPED_TRACE(everyHop);
        {
            std::lock_guard lock(mutex);
            seen.clear();
        }
        // The connect timeout bounds the direct attempt at port 9; the third and fourth arguments
        // are the proxy and whether it carries every hop.
        const FetchResult result =
            fetchWithStatus(T("http://127.0.0.1:9/s"), {.connectTimeout = 2000ms},
                            T(proxy.hostAndPort()), everyHop);
        EXPECT_FALSE(result.status.succeeded());
        std::lock_guard lock(mutex);
        std::vector<std::string> expected{"GET http://127.0.0.1:9/s HTTP/1.1"};
        if (everyHop)
            expected.push_back("CONNECT 127.0.0.1:9 HTTP/1.1");
        EXPECT_EQ(seen, expected);
    }
}

// The 303 turns the POST into a GET on the new address.
TEST(HttpExchange, ASeeOtherRedirectOfAPostAsksWithGet) {
    MovingServer server(MovingServer::Moves{{"/form", "/done"}}, "303 See Other");
    ExchangeParameters post{.address = T(server.url("/form")), .method = 1, .formText = T("a=1")};
    EXPECT_EQ(performExchange(post), "page of /done");
    EXPECT_EQ(server.requestLines(),
              (std::vector<std::string>{"POST /form HTTP/1.1", "GET /done HTTP/1.1"}));
}

TEST(HttpExchange, CollectsAndMergesReceivedCookies) {
    // The first cookie carries a Path attribute; the second has neither a value nor a ';'.
    CaptureServer server(httpResponse("c", "Set-Cookie: sid=abc; Path=/\r\nSet-Cookie: flag\r\n"));
    ExchangeParameters exchange{.address = T(server.url("/")), .cookieText = T("")};
    performExchange(exchange);
    EXPECT_EQ(exchange.receivedCookies, T("sid=abc;")); // spaces dropped by the merge
    // The line without ";" gave an empty item, which the merge drops at the end.
    EXPECT_EQ(exchange.cookieText, T("sid=abc"));
    // A supplied empty cookie text sends no Cookie line.
    EXPECT_EQ(server.lastRequest().find("Cookie"), std::string::npos);
}

// No cookie text is supplied here, yet the second fetch carries the cookie the first one received,
// so received cookies are kept across calls for the host.
TEST(HttpExchange, TheSharedStoreSendsACookieBackToTheSameHost) {
    CaptureServer server(httpResponse("c", "Set-Cookie: shared=42; Path=/\r\n"));
    fetch(T(server.url("/first")));
    fetch(T(server.url("/second")));
    EXPECT_NE(server.lastRequest().find("\r\nCookie: shared=42\r\n"), std::string::npos)
        << server.lastRequest();
}

TEST(HttpExchange, FailuresGiveAnEmptyBodyWithinTheLimits) {
    // Short limits keep each failure quick: a one-second stall, five seconds in all, a body of at
    // most 1 MiB.
    const HttpLimits shortLimits{
        .connectTimeout = 1000ms, .stallTimeout = 1s, .totalTimeout = 5s, .maxBodyBytes = 1 << 20};
    // silent never answers; endless claims 100 GB and streams until stopped or refused; resetting
    // sends 7 of 100 promised bytes and resets the connection.
    LoopbackServer silent([](Connection& c) { c.waitForStop(); });
    LoopbackServer endless([](Connection& c) {
        c.readRequest();
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 100000000000\r\n\r\n");
        const std::string chunk(65536, 'x');
        while (!c.stopping() && c.send(chunk)) {
        }
    });
    LoopbackServer resetting([](Connection& c) {
        c.readRequest();
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial");
        c.reset();
    });

    const auto start = std::chrono::steady_clock::now();
    ExchangeParameters stalled{.address = T(silent.url("/"))};
    EXPECT_EQ(performExchange(stalled, shortLimits), "");
    // An exchange that got no headers fills rawHeaders with 5000 spaces, as an oversized header
    // block does.
    EXPECT_EQ(stalled.rawHeaders, T(std::string(5000, ' ')));
    // The stall limit must end the exchange well before ten seconds, though the server never stops
    // on its own.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);

    EXPECT_FALSE(stalled.status.error.empty());

    const FetchResult capped = fetchWithStatus(T(endless.url("/")), shortLimits);
    // The body is cut at exactly maxBodyBytes, and the error says it was larger than allowed.
    EXPECT_EQ(capped.body.size(), shortLimits.maxBodyBytes);
    EXPECT_NE(capped.status.error.find("larger than"), std::string::npos) << capped.status.error;
    const FetchResult cut = fetchWithStatus(T(resetting.url("/")), shortLimits);
    // The partial body and its status are kept, but a short body is reported as a failure.
    EXPECT_EQ(cut.body, "partial");
    EXPECT_EQ(cut.status.httpStatus, 200);
    EXPECT_FALSE(cut.status.succeeded()) << "a body cut short is no success";

    // The port is taken from a server that is then stopped, so nothing should listen there and the
    // connect is refused.
    LoopbackServer closed([](Connection&) {});
    const int port = closed.port();
    closed.stop();
    ExchangeParameters refused{.address = T("http://127.0.0.1:" + std::to_string(port) + "/")};
    EXPECT_EQ(performExchange(refused, shortLimits), "");
    // With no answer at all, the HTTP status stays 0.
    EXPECT_EQ(refused.status.httpStatus, 0);
    EXPECT_FALSE(refused.status.error.empty());
}

TEST(HttpExchange, KeepsTheReasonBesideTheResult) {
    CaptureServer fine(httpResponse("ok"));
    CaptureServer failing(httpResponse("oops", "", "500 Internal Server Error"));
    // Every path starts with "/", so each request is redirected to itself.
    MovingServer looping(MovingServer::Moves{{"/", "/"}});
    const FetchResult good = fetchWithStatus(T(fine.url("/")));
    EXPECT_TRUE(good.status.succeeded());
    EXPECT_EQ(good.status.httpStatus, 200);
    // Without redirects, the final address is the one requested.
    EXPECT_EQ(good.status.finalAddress, T(fine.url("/")));

    const FetchResult serverError = fetchWithStatus(T(failing.url("/")));
    EXPECT_EQ(serverError.body, "oops"); // the page is kept: the caller decides
    EXPECT_EQ(serverError.status.httpStatus, 500);
    EXPECT_FALSE(serverError.status.succeeded());

    // The loop stops after maxRedirects hops, having made maxRedirects + 1 requests, and returns
    // the last "moved" body with an error naming redirects.
    const FetchResult loop = fetchWithStatus(T(looping.url("/")));
    EXPECT_EQ(loop.body, "moved");
    EXPECT_EQ(loop.status.redirects, HttpLimits{}.maxRedirects);
    EXPECT_EQ(looping.requestLines().size(),
              static_cast<std::size_t>(HttpLimits{}.maxRedirects + 1));
    EXPECT_NE(loop.status.error.find("redirects"), std::string::npos) << loop.status.error;
}

// With no host nothing is sent: extraHeaders keeps the caller's text and rawHeaders stays empty,
// unlike the stalled exchange above, which got 5000 spaces.
TEST(HttpExchange, AnAddressWithNoHostTouchesNothing) {
    ExchangeParameters exchange{.address = T("http:///nothing"), .extraHeaders = T("X: 1")};
    EXPECT_EQ(performExchange(exchange), "");
    EXPECT_EQ(exchange.extraHeaders, T("X: 1"));
    EXPECT_EQ(exchange.rawHeaders, T(""));
}

TEST(HttpExchange, ControlCharactersInTheAddressCannotInjectHeaderLines) {
    CaptureServer server;
    // The address carries a space, CRLF, a bare LF and DEL, any of which could break the request
    // line or start a header line.
    const std::string address = server.url("/s?wd=site%3A a.com\r\nX-Evil: 1\nX-Bad: 2\x7F");
    ExchangeParameters exchange{.address = T(address)};
    performExchange(exchange);
    const std::string request = server.lastRequest();
    // In the request line each of them is percent-encoded: space as %20, CR as %0D, LF as %0A, DEL
    // as %7F.
    EXPECT_TRUE(request.starts_with("GET /s?wd=site%3A%20a.com%0D%0AX-Evil:%201%0AX-Bad:%202%7F "))
        << request;
    // The Referer line keeps the address readable, its line breaks encoded.
    EXPECT_NE(request.find("\r\nReferer: " +
                           server.url("/s?wd=site%3A a.com%0D%0AX-Evil: 1%0AX-Bad: 2%7F") + "\r\n"),
              std::string::npos)
        << request;
    // No line of the request starts with either added header name.
    EXPECT_EQ(request.find("\nX-Evil"), std::string::npos) << request;
    EXPECT_EQ(request.find("\nX-Bad"), std::string::npos) << request;
    EXPECT_EQ(request.find('\x7F'), std::string::npos) << request;
}

TEST(HttpExchange, ManyThreadsAtOnce) {
    CaptureServer server;
    std::vector<std::thread> threads;
    // Atomic, since every thread adds to it.
    std::atomic<int> ok{0};
    // 24 threads make 5 fetches each against one server; every body must be "hello", so no
    // exchange may get another's answer or fail when they overlap.
    for (int i = 0; i < 24; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 5; ++k)
                ok += fetch(T(server.url("/"))) == "hello";
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(ok.load(), 24 * 5);
}

} // namespace
} // namespace shareseek
