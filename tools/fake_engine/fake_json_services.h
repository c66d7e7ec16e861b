#pragma once

#include "fake_engine/loopback_server.h"

#include <atomic>
#include <string>

// Search services that answer in JSON, on loopback, in their two forms (our own bytes): the
// "disk search" POST (at /v1/search/disk and /open/search/disk) and the self-hosted GET
// (/api/search?kw=...&res=merge, the lists by kind). Every keyword has `pages` full pages of
// `perPage` items, then one of `lastPage` items. Some keywords answer otherwise: "refuse" with
// the refusal of too many requests, "malformed" with a body that is no JSON, "huge" with an
// answer past any sensible body cap, "nothing" with an empty list.
namespace shareseek::fake {

struct JsonServiceShape {
    int pages = 2;
    int perPage = 30;
    int lastPage = 5;
};

// Item `number` (from 1) of a keyword's answers: its share address, code and time.
std::string fakeServiceLink(int number);
std::string fakeServiceCode(int number);
std::string fakeServiceTime(int number);

class FakeJsonServices {
public:
    explicit FakeJsonServices(JsonServiceShape shape = {});
    std::string host() const { return server_.hostAndPort(); }
    int requests() const { return requests_.load(); }

private:
    JsonServiceShape shape_;
    std::atomic<int> requests_{0};
    LoopbackServer server_;
};

} // namespace shareseek::fake
