#include "server_fixture.h"

#include "fake_engine/fake_search_engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace shareseek {
namespace {

using namespace std::chrono_literals;
using fake::FakeSearchEngine;
using testing::RunningServer;
using testing::serverOf;

// Waits (without a clock deciding anything) until the engine has been asked.
void awaitRequests(const FakeSearchEngine& engine, std::size_t count) {
    while (engine.requests().size() < count)
        std::this_thread::sleep_for(10ms);
}

// A search beyond the cap waits for its turn; with no wait left it is a 503 with Retry-After,
// and the engine never sees it.
TEST(ServerLimits, ASearchBeyondTheCapIsA503WithRetryAfter) {
    FakeSearchEngine engine({.latency = 1500ms});
    RunningServer server(serverOf(engine.host(), {"--max-searches", "1", "--queue-wait", "0"}));
    std::thread first([&] { EXPECT_EQ(server.get("/api/search?kw=one").status, 200); });
    awaitRequests(engine, 1);
    const testing::Answer refused = server.get("/api/search?kw=two");
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.body["code"], 503);
    EXPECT_TRUE(refused.headers.contains("Retry-After"));
    first.join();
    for (const fake::EngineRequest& request : engine.requests())
        EXPECT_EQ(request.keyword, "one");
    EXPECT_EQ(server.get("/api/search?kw=two").status, 200); // its turn now
}

// The same query asked twice at once is searched once; both get its rows.
TEST(ServerLimits, TheSameSearchAskedTwiceAtOnceRunsOnce) {
    FakeSearchEngine engine({.hitsPerPage = 2, .latency = 500ms});
    RunningServer server(serverOf(engine.host(), {"--max-searches", "2"}));
    std::vector<int> totals(2);
    std::vector<std::thread> clients;
    for (int i = 0; i < 2; ++i)
        clients.emplace_back([&, i] {
            totals[static_cast<std::size_t>(i)] =
                server.get("/api/search?kw=same&res=results").body["data"]["total"].get<int>();
        });
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(totals, std::vector<int>({4, 4}));
    EXPECT_EQ(server.service().searches().searchesRun(), 1);
    EXPECT_EQ(engine.requests().size(), 2u); // one page of each of the two sites
}

// A search that fails is a 500 that says so, and gives its turn back: the same query runs again
// at once, even with one search at a time.
TEST(ServerLimits, AFailedSearchIsSaidAndHoldsNothing) {
    FakeSearchEngine engine({.hitsPerPage = 2});
    RunningServer server(serverOf(engine.host(), {"--max-searches", "1", "--queue-wait", "0"}));
    server.service().searches().setRunner(
        [](const server::SearchQuery&) -> server::Rows { throw std::runtime_error("no thread"); });
    const testing::Answer failed = server.get("/api/search?kw=one");
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.body["message"], "搜索失败: no thread");
    server.service().searches().setRunner(nullptr);
    const testing::Answer again = server.get("/api/search?kw=one&res=results");
    EXPECT_EQ(again.status, 200) << again.body.dump();
    EXPECT_EQ(again.body["data"]["total"], 4) << "not answered from a cache of the failure";
}

// Each client's searches that cost the engines something are rated; answers from the cache
// are not.
TEST(ServerLimits, AClientsUncachedSearchesAreRated) {
    FakeSearchEngine engine;
    RunningServer server(serverOf(engine.host(), {"--rate", "2"}));
    EXPECT_EQ(server.get("/api/search?kw=a").status, 200);
    EXPECT_EQ(server.get("/api/search?kw=b").status, 200);
    const testing::Answer refused = server.get("/api/search?kw=c");
    EXPECT_EQ(refused.status, 429);
    EXPECT_TRUE(refused.headers.contains("Retry-After"));
    EXPECT_EQ(server.get("/api/search?kw=a").status, 200);
    EXPECT_EQ(server.get("/api/search?kw=a").body["data"]["cached"], true);
}

// A query is answered from the cache while fresh, whatever the order of its lists; refresh
// asks the engine again; the cache folder keeps answers for the next start.
TEST(ServerCache, TheSameQueryIsAnsweredFromTheCacheUntilRefreshed) {
    FakeSearchEngine engine({.hitsPerPage = 1});
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("shareseek-server-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::vector<std::string> arguments = serverOf(engine.host());
    arguments[3] = folder.string(); // --cache
    {
        RunningServer server(arguments);
        EXPECT_EQ(
            server
                .post("/api/search", R"({"kw":"电影","plugins":["pan.baidu.com","pan.quark.cn"]})")
                .body["data"]["cached"],
            false);
        EXPECT_EQ(
            server
                .post("/api/search", R"({"kw":"电影","plugins":["pan.quark.cn","pan.baidu.com"]})")
                .body["data"]["cached"],
            true);
        EXPECT_EQ(engine.requests().size(), 2u);
        EXPECT_EQ(
            server
                .post("/api/search",
                      R"({"kw":"电影","plugins":["pan.baidu.com","pan.quark.cn"],"refresh":true})")
                .body["data"]["cached"],
            false);
        EXPECT_EQ(engine.requests().size(), 4u);
    }
    RunningServer restarted(arguments);
    const testing::Answer again = restarted.post(
        "/api/search",
        R"({"kw":"电影","res":"results","plugins":["pan.baidu.com","pan.quark.cn"]})");
    EXPECT_EQ(again.body["data"]["cached"], true);
    EXPECT_EQ(again.body["data"]["total"], 2);
    EXPECT_EQ(engine.requests().size(), 4u);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace shareseek
