#pragma once

#include "fake_engine/loopback_server.h"
#include "sources/engine_profiles.h"

#include <atomic>
#include <string>

// Another engine than the system's on loopback, serving pages in the layout its profile
// describes (in our own bytes): hits whose titles link to the engine's redirect address, the
// real target where the engine names one (an attribute, or Bing's encoded "u=a1..."), snippets
// and a next-page link; or its own verification answer. 360 answers a request without the
// cookie its first answer sets with an empty page. It answers only the exact request line each
// engine takes (pages 0-2), and 404 to anything else.
namespace shareseek::fake {

struct ProfilePages {
    int pages = 2;
    int hitsPerPage = 3;
    bool verification = false; // every request answered with the engine's verification form
};

// The target of hit `number` (from 0, across pages) of `engine` for `shareHost`:
// "https://<shareHost>/s/<E>g<number+1, six digits>" (baidu's with its leading "1").
std::string fakeEngineTarget(const EngineProfile& engine, const std::string& shareHost, int number);
// The title of that hit (UTF-8), as a reader should give it.
std::string fakeEngineTitle(const EngineProfile& engine, const std::string& shareHost,
                            const std::string& keyword, int number);
// Page `pageIndex` of the engine's layout, as served.
std::string renderEnginePage(const EngineProfile& engine, const std::string& shareHost,
                             const std::string& keyword, int pageIndex, const ProfilePages& shape);
// The engine's verification page (an empty body for 360's refusal).
std::string renderEngineVerification(const EngineProfile& engine);

class FakeProfileEngine {
public:
    FakeProfileEngine(const EngineProfile& engine, ProfilePages shape);
    // "127.0.0.1:port"
    std::string host() const { return server_.hostAndPort(); }
    int requests() const { return requests_.load(); }
    // Requests refused with 404: not the exact line the engine takes for one of pages 0-2.
    int refused() const { return refused_.load(); }

private:
    const EngineProfile& engine_;
    ProfilePages shape_;
    std::atomic<int> requests_{0};
    std::atomic<int> refused_{0};
    LoopbackServer server_;
};

} // namespace shareseek::fake
