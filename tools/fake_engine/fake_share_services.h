#pragma once

#include "fake_engine/fake_share_lists.h"
#include "fake_engine/loopback_server.h"
#include "shares/share_services.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Every share service's check answers in our own bytes, on one loopback server: each service
// under a path of its own ("http://127.0.0.1:port/<name>"), so that one server stands in for
// all of them. Each answers only the requests of its described form (fake_share_answers.h).
// What a share's answer says follows from its id: ids of the hostile kinds begin with their
// name; any other id says what its number says (fakeShareState).
namespace shareseek::fake {

enum class ShareState {
    alive,
    dead,
    needsCode,
    rateLimited,  // "Limit…": 429
    verification, // "Verify…": a move to a verification page
    slow,         // "Slow…": the answer after 3 seconds
    endless,      // "Endless…": a body that never ends
    huge,         // "Huge…": 64 MB of answer
    malformed,    // "Junk…": broken JSON or a page of nothing
    htmlForJson,  // "Html…": an HTML page where JSON was expected
    serverDown,   // "Down…": a 503 page saying the page or share is gone
};

// Hostile kinds by their prefix; else the number in the id: 1 alive, 2 dead, 3 needs a code,
// 0 alive (mod 4), so that the fake engine's share links ("Fk000001"...) mix them.
ShareState fakeShareState(std::string_view id);

// The code a share behind one opens with: 'c' and three digits of its number less one, the
// code the fake engine writes beside the share's link (fakeSnippetCode).
std::string fakeRightCode(std::string_view id);

class FakeShareServices {
public:
    FakeShareServices();

    // Where each service is asked: "http://127.0.0.1:port/<service name>".
    std::map<ShareKind, std::string> origins() const;
    int requests() const { return requests_.load(); }
    // Requests of no service's form, answered 404 or 400.
    int refused() const { return refused_.load(); }
    // When each request began to arrive, with the service it was for, in order.
    struct Start {
        std::string service;
        std::chrono::steady_clock::time_point at;
    };
    std::vector<Start> starts() const;
    // How long each answer takes from now on.
    void setLatency(std::chrono::milliseconds latency) { latencyMs_ = latency.count(); }
    // What the live share `id` holds from now on, in every service (defaultFakeContent until
    // then).
    void setContent(const std::string& id, FakeShareContent content);
    FakeShareContent contentOf(const std::string& id) const;
    // A gate: requests are taken and counted, but answered only once released (or the server
    // stops). Lets a test decide when an answer comes.
    void hold();
    void release();
    // Answers sent, whole (refusals among them).
    int answered() const { return answered_.load(); }

private:
    std::atomic<int> requests_{0};
    std::atomic<int> refused_{0};
    std::atomic<long long> latencyMs_{0};
    std::atomic<int> answered_{0};
    std::mutex gateMutex_;
    std::condition_variable gateOpened_;
    bool held_ = false;
    mutable std::mutex startsMutex_;
    std::vector<Start> starts_;
    std::map<std::string, FakeShareContent> contents_; // under startsMutex_
    LoopbackServer server_;
};

} // namespace shareseek::fake
