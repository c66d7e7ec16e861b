#include "server_fixture.h"

#include "fake_engine/fake_json_services.h"
#include "fake_engine/fake_search_engine.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

using json = nlohmann::json;
using testing::RunningServer;
using testing::serverOf;

// A search service named with --service is one of the server's plugins, by its name: health
// lists it, a search asks it beside the sites, and its links come from "plugin:<name>".
TEST(ServerServices, AServiceIsAPluginByItsName) {
    fake::FakeSearchEngine engine({.hitsPerPage = 2});
    fake::FakeJsonServices services({.pages = 0, .perPage = 30, .lastPage = 4});
    RunningServer server(serverOf(engine.host(), {"--service", "qkpanso.com", "--service-host",
                                                  "qkpanso.com=" + services.host()}));
    const testing::Answer health = server.get("/api/health");
    ASSERT_EQ(health.status, 200);
    const json& plugins = health.body["plugins"];
    EXPECT_NE(std::find(plugins.begin(), plugins.end(), json("qkpanso.com")), plugins.end())
        << plugins.dump();

    const testing::Answer answer =
        server.get("/api/search?kw=%E7%94%B5%E5%BD%B1&src=plugin&plugins=qkpanso.com");
    ASSERT_EQ(answer.status, 200) << answer.body.dump();
    int links = 0;
    for (const auto& [type, list] : answer.body["data"]["merged_by_type"].items())
        for (const json& link : list) {
            EXPECT_EQ(link["source"], "plugin:qkpanso.com") << link.dump();
            ++links;
        }
    EXPECT_EQ(links, 4);
}

} // namespace
} // namespace shareseek
