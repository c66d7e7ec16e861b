/*
 * Checks that shareseek-server answers with the JSON fields and types its clients read, and with
 * the status codes they expect for bad input and for a missing or wrong token. Each server test
 * starts a RunningServer that asks a FakeSearchEngine over loopback, sends it GET and POST
 * requests, and checks the answers through expectFields, which uses is to test each field's type.
 * The cases of one test share one server, so later cases see what earlier ones left behind; in the
 * first test, all five search forms are answered from a single search. The last test only parses
 * command lines and starts no server.
 */
#include "server_fixture.h"

#include "fake_engine/fake_search_engine.h"
#include "fake_engine/fake_share_services.h"
#include "shares/share_services.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

using fake::EngineFailure;
using fake::FakeSearchEngine;
using json = nlohmann::json;
using testing::RunningServer;
using testing::serverOf;

// The JSON types a field may have, as clients read them.
enum class Type { string, integer, boolean, array, object };

bool is(const json& value, Type type) {
    switch (type) {
    case Type::string:
        return value.is_string();
    case Type::integer:
        return value.is_number_integer();
    case Type::boolean:
        return value.is_boolean();
    case Type::array:
        return value.is_array();
    case Type::object:
        return value.is_object();
    }
    // The switch covers all five values, so this line is reached only for a value outside the
    // enum.
    return false;
}

// Checks only the listed fields: a field that is not listed may still be present. Because an
// ASSERT inside a void helper returns from the helper only, the calling test goes on after a
// failure here.
void expectFields(const json& object, const std::vector<std::pair<const char*, Type>>& fields) {
    ASSERT_TRUE(object.is_object()) << object.dump();
    for (const auto& [name, type] : fields) {
        SCOPED_TRACE(name);
        // Presence is checked before object[name] is read, because reading a missing key through a
        // const json is not defined.
        ASSERT_TRUE(object.contains(name)) << object.dump();
        EXPECT_TRUE(is(object[name], type)) << object[name].dump();
    }
}

// The keyword in percent-encoded form for GET query strings; the POST cases send it as plain text,
// so all five forms ask the same query.
const std::string keyword = "%E7%94%B5%E5%BD%B1"; // 电影

// Every endpoint in each of its forms answers with the fields and types clients read.
TEST(ServerContract, EveryEndpointAnswersInTheFieldsClientsRead) {
    // Four hits on a page for each of the two sites gives the 8 results checked below.
    FakeSearchEngine engine({.hitsPerPage = 4, .failure = EngineFailure::todaysLayout});
    // The --channel value is echoed back as health's channels list.
    RunningServer server(serverOf(engine.host(), {"--channel", "films"}));

    const testing::Answer health = server.get("/api/health");
    EXPECT_EQ(health.status, 200);
    expectFields(health.body, {{"status", Type::string},
                               {"auth_enabled", Type::boolean},
                               {"plugins_enabled", Type::boolean},
                               {"channels", Type::array},
                               {"channels_count", Type::integer},
                               {"plugin_count", Type::integer},
                               {"plugins", Type::array}});
    EXPECT_EQ(health.body["channels"], json({"films"}));
    // The server's default plugins are the two sites the fake engine serves.
    EXPECT_EQ(health.body["plugins"], json({"pan.baidu.com", "pan.quark.cn"}));

    // results and merged say which parts of data a form fills. The default merge form fills only
    // merged_by_type, res=results fills only results, and res=all fills both.
    struct Case {
        const char* name;
        bool post;
        std::string query; // GET query, or POST body
        bool results, merged;
    };
    const Case cases[] = {
        {"GET merge", false, "kw=" + keyword + "&src=plugin", false, true},
        {"GET results", false, "kw=" + keyword + "&res=results&src=plugin", true, false},
        {"GET all", false, "kw=" + keyword + "&res=all&src=plugin", true, true},
        {"POST merge", true, R"({"kw":"电影","src":"plugin","limit":5})", false, true},
        {"POST all", true, R"({"kw":"电影","res":"all","src":"plugin","ext":{}})", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::Answer answer =
            c.post ? server.post("/api/search", c.query) : server.get("/api/search?" + c.query);
        // An ASSERT here ends the whole test, so the cases after a failing one do not run.
        ASSERT_EQ(answer.status, 200) << answer.body.dump();
        EXPECT_EQ(answer.body["code"], 0);
        EXPECT_EQ(answer.body["message"], "success");
        const json& data = answer.body["data"];
        expectFields(data, {{"total", Type::integer}, {"results", Type::array}});
        EXPECT_EQ(data.contains("merged_by_type"), c.merged);
        if (c.results) {
            // 8 = 4 hits × 2 sites.
            ASSERT_EQ(data["results"].size(), 8u);
            EXPECT_EQ(data["total"], 8);
            for (const json& result : data["results"]) {
                expectFields(result, {{"message_id", Type::string},
                                      {"unique_id", Type::string},
                                      {"channel", Type::string},
                                      {"datetime", Type::string},
                                      {"title", Type::string},
                                      {"content", Type::string},
                                      {"links", Type::array}});
                // Each result carries exactly one link: the share its hit pointed at.
                ASSERT_EQ(result["links"].size(), 1u);
                expectFields(result["links"][0], {{"type", Type::string},
                                                  {"url", Type::string},
                                                  {"password", Type::string},
                                                  {"datetime", Type::string}});
            }
        } else {
            // A form that does not ask for results still returns results, as an empty array,
            // because expectFields required the array type above.
            EXPECT_TRUE(data["results"].empty());
        }
        if (c.merged) {
            const json& merged = data["merged_by_type"];
            ASSERT_TRUE(merged.is_object());
            // Each site's third hit names no target: its engine address is "others".
            EXPECT_EQ(merged.size(), 3u) << merged.dump();
            int links = 0;
            for (const auto& [type, list] : merged.items()) {
                EXPECT_TRUE(type == "baidu" || type == "quark" || type == "others") << type;
                for (const json& link : list) {
                    expectFields(link, {{"url", Type::string},
                                        {"password", Type::string},
                                        {"note", Type::string},
                                        {"datetime", Type::string},
                                        {"source", Type::string}});
                    // The prefix comes from src=plugin. Every link found through a site is
                    // credited to that plugin.
                    EXPECT_TRUE(link["source"].get<std::string>().starts_with("plugin:"));
                    ++links;
                }
            }
            // The code written beside the first share travels with its link.
            EXPECT_EQ(merged["baidu"][0]["password"], "c000");
            // In the merge-only form, total counts the merged links. When results are asked for,
            // total is the number of results (8), which was checked above.
            if (!c.results) {
                EXPECT_EQ(data["total"], links);
            }
        }
    }
    // The engine was asked once a site: every later form came from the cache.
    EXPECT_EQ(server.service().searches().searchesRun(), 1);

    fake::FakeShareServices services;
    // Checks two items: one of a known kind and one of kind others.
    const testing::Answer checked = server.post(
        "/api/check/links", R"({"items":[{"disk_type":"quark","url":"https://pan.quark.cn/s/abc"},)"
                            R"({"disk_type":"others","url":"https://example.com/x"}]})");
    ASSERT_EQ(checked.status, 200) << checked.body.dump();
    ASSERT_EQ(checked.body["results"].size(), 2u);
    for (const json& result : checked.body["results"])
        expectFields(result, {{"disk_type", Type::string},
                              {"url", Type::string},
                              {"state", Type::string},
                              {"cache_hit", Type::boolean},
                              {"checked_at", Type::integer},
                              {"expires_at", Type::integer}});
    // A link of kind others is not checked; it is answered as unsupported.
    EXPECT_EQ(checked.body["results"][1]["state"], "unsupported");
    // Results come back in request order: the first item's address is answered first.
    EXPECT_EQ(checked.body["results"][0]["url"], "https://pan.quark.cn/s/abc");
}

// Ours beside the clients' fields: a checked link and a link check say what the share holds,
// where its service said it, and nothing of a share that said nothing.
TEST(ServerContract, CheckedLinksSayWhatTheirSharesHold) {
    // With two hits on a page, each site yields two links.
    FakeSearchEngine engine({.hitsPerPage = 2, .failure = EngineFailure::todaysLayout});
    fake::FakeShareServices services;
    // The first file's size is given as a number and the second's as text; the server adds them to
    // 3000 + 100 = 3100.
    services.setContent("Fk000001", {.title = "合集",
                                     .files = {{.name = "a.mkv", .size = 3000},
                                               {.name = "b.srt", .size = 100, .sizeAsText = true}},
                                     .sharedAt = 1767225600});
    std::vector<std::string> arguments = serverOf(engine.host(), {"--check-gap", "0"});
    // Points the server's link checker at each fake service, by the service's name, so the checks
    // never leave the machine.
    for (const auto& [kind, origin] : services.origins())
        arguments.insert(arguments.end(),
                         {"--check-origin", std::string(shareService(kind).name) + "=" + origin});
    RunningServer server(arguments);

    // check:true makes the search check its links and describe those whose service answered.
    const testing::Answer found = server.post("/api/search", R"({"kw":"电影","check":true})");
    ASSERT_EQ(found.status, 200) << found.body.dump();
    int described = 0;
    for (const auto& [type, links] : found.body["data"]["merged_by_type"].items())
        for (const json& link : links) {
            SCOPED_TRACE(link.dump());
            // Only the share given content above is described; every other link must carry no
            // share fields.
            if (link["url"].get<std::string>().ends_with("Fk000001")) {
                ++described;
                EXPECT_EQ(link["share_name"], "合集");
                // 3100 = 3000 + 100: the size given as text still counts.
                EXPECT_EQ(link["size"], 3100);
                EXPECT_EQ(link["file_count"], 2);
            } else {
                EXPECT_FALSE(link.contains("share_name"));
                EXPECT_FALSE(link.contains("size"));
            }
        }
    // The same share code is found on both sites, so two links are described.
    EXPECT_EQ(described, 2) << "on 百度网盘 and on 夸克网盘";

    const testing::Answer checked =
        server.post("/api/check/links",
                    R"({"items":[{"disk_type":"quark","url":"https://pan.quark.cn/s/Fk000001"},)"
                    R"({"disk_type":"quark","url":"https://pan.quark.cn/s/Fk000002"}]})");
    ASSERT_EQ(checked.status, 200) << checked.body.dump();
    const json& results = checked.body["results"];
    EXPECT_EQ(results[0]["state"], "ok");
    EXPECT_EQ(results[0]["share_name"], "合集");
    EXPECT_EQ(results[0]["size"], 3100);
    EXPECT_EQ(results[0]["file_count"], 2);
    // A share with no content set comes back bad, with no share fields.
    EXPECT_EQ(results[1]["state"], "bad");
    EXPECT_FALSE(results[1].contains("share_name"));
}

// Every bad input is a 400 that names its field, never a crash or a search.
TEST(ServerContract, BadInputsAreA400NamingTheirField) {
    // Default engine settings. The test expects the engine to receive no request at all.
    FakeSearchEngine engine;
    RunningServer server(serverOf(engine.host()));
    struct Case {
        const char* name;
        bool post;
        std::string path, body;
        std::string field;
    };
    const std::string search = "/api/search";
    // Each case names the field its 400 must name. A body that is not a JSON object is blamed on
    // "body". GET cases carry their query in the path and have an empty body.
    const Case cases[] = {
        {"malformed JSON", true, search, R"({"kw":)", "body"},
        {"not an object", true, search, R"(["kw"])", "body"},
        {"no keyword", true, search, R"({})", "kw"},
        {"a keyword of spaces", true, search, R"({"kw":"   "})", "kw"},
        {"a keyword of another type", true, search, R"({"kw":3})", "kw"},
        {"a keyword too long", true, search, R"({"kw":")" + std::string(300, 'x') + "\"}", "kw"},
        {"channels not a list", true, search, R"({"kw":"a","channels":"films"})", "channels"},
        {"a channel that is none", true, search, R"({"kw":"a","channels":["../etc"]})", "channels"},
        {"conc a text", true, search, R"({"kw":"a","conc":"2"})", "conc"},
        {"refresh a text", true, search, R"({"kw":"a","refresh":"yes"})", "refresh"},
        {"an unknown form", true, search, R"({"kw":"a","res":"everything"})", "res"},
        {"an unknown source", true, search, R"({"kw":"a","src":"web"})", "src"},
        {"an unknown kind", true, search, R"({"kw":"a","cloud_types":["dropbox"]})", "cloud_types"},
        {"ext not an object", true, search, R"({"kw":"a","ext":"x"})", "ext"},
        {"filter words not a list", true, search, R"({"kw":"a","filter":{"include":"x"}})",
         "filter"},
        {"GET without keyword", false, search, "", "kw"},
        {"GET filter not JSON", false, search + "?kw=a&filter=%7Bx", "", "filter"},
        {"GET conc not a number", false, search + "?kw=a&conc=two", "", "conc"},
        {"GET an unknown kind", false, search + "?kw=a&cloud_types=baidu,dropbox", "",
         "cloud_types"},
        {"no items", true, "/api/check/links", R"({})", "items"},
        {"empty items", true, "/api/check/links", R"({"items":[]})", "items"},
        {"an item without address", true, "/api/check/links", R"({"items":[{"disk_type":"a"}]})",
         "items"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::Answer answer = c.post ? server.post(c.path, c.body) : server.get(c.path);
        EXPECT_EQ(answer.status, 400) << answer.body.dump();
        EXPECT_EQ(answer.body["code"], 400);
        EXPECT_EQ(answer.body["field"], c.field) << answer.body.dump();
        EXPECT_TRUE(answer.body["message"].is_string());
    }
    // An empty items list also has a fixed message text.
    EXPECT_EQ(server.post("/api/check/links", R"({"items":[]})").body["message"], "items不能为空");
    // A 100 KiB body is answered 413 for its size alone.
    EXPECT_EQ(server.post(search, std::string(100 * 1024, ' ')).status, 413);
    // An unknown path is a 404.
    EXPECT_EQ(server.get("/api/nothing").status, 404);
    // None of the bad inputs, and not the oversized body either, produced an engine request.
    EXPECT_TRUE(engine.requests().empty());
}

// With a token every request but the health and the login ones carries it; without it, 401
// with the code that says what was wrong.
TEST(ServerAuth, ATokenGuardsEveryRequestButHealth) {
    FakeSearchEngine engine;
    // The token holds + / = characters, and it must match exactly as written in the Bearer header.
    RunningServer server(serverOf(engine.host(), {"--token", "s3cret+/="}));
    EXPECT_EQ(server.get("/api/health").status, 200);
    // Health is open without a header and reports that a token is set.
    EXPECT_EQ(server.get("/api/health").body["auth_enabled"], true);
    struct Case {
        const char* name;
        httplib::Headers headers;
        int status;
        std::string code;
    };
    // The wrong token is a prefix of the real one, so a partial match is refused. An empty code
    // marks the case that passes.
    const Case cases[] = {
        {"no header", {}, 401, "AUTH_TOKEN_MISSING"},
        {"not a bearer", {{"Authorization", "Basic czNjcmV0"}}, 401, "AUTH_TOKEN_INVALID_FORMAT"},
        {"a wrong token", {{"Authorization", "Bearer s3cret"}}, 401, "AUTH_TOKEN_INVALID"},
        {"the token", {{"Authorization", "Bearer s3cret+/="}}, 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::Answer answer = server.get("/api/search?kw=a", c.headers);
        EXPECT_EQ(answer.status, c.status) << answer.body.dump();
        if (!c.code.empty()) {
            EXPECT_EQ(answer.body["code"], c.code);
            EXPECT_TRUE(answer.body["error"].is_string());
        }
        // With the token, an empty items list gets a 400; without it, the same request gets a 401.
        // The token is checked before the body.
        EXPECT_EQ(server.post("/api/check/links", R"({"items":[]})", c.headers).status,
                  c.status == 200 ? 400 : 401);
    }
    // A login whose password is the token is answered with the token itself, the user name and an
    // integer expiry.
    const testing::Answer login =
        server.post("/api/auth/login", R"({"username":"bot","password":"s3cret+/="})");
    ASSERT_EQ(login.status, 200);
    EXPECT_EQ(login.body["token"], "s3cret+/=");
    EXPECT_EQ(login.body["username"], "bot");
    EXPECT_TRUE(login.body["expires_at"].is_number_integer());
    EXPECT_EQ(server.post("/api/auth/login", R"({"username":"bot","password":"guess"})").status,
              401);
    // verify accepts the token in its header and refuses a request that has none.
    EXPECT_EQ(server.post("/api/auth/verify", "{}", {{"Authorization", "Bearer s3cret+/="}})
                  .body["valid"],
              true);
    EXPECT_EQ(server.post("/api/auth/verify", "{}").status, 401);
}

// Listening beyond this machine without a token is refused before anything listens.
TEST(ServerAuth, ListeningBeyondLoopbackNeedsAToken) {
    // Listening on every interface without --token is refused at parse time with exit status 2 and
    // a message that names --token.
    const char* open[] = {"shareseek-server", "--listen", "0.0.0.0:8888"};
    const auto refused = server::parseServerCommandLine(3, open);
    ASSERT_TRUE(std::holds_alternative<cli::Exit>(refused));
    EXPECT_EQ(std::get<cli::Exit>(refused).status, 2);
    EXPECT_NE(std::get<cli::Exit>(refused).text.find("--token"), std::string::npos);
    // The same address with a token parses to a ServerConfig.
    const char* guarded[] = {"shareseek-server", "--listen", "0.0.0.0:8888", "--token", "t"};
    EXPECT_TRUE(
        std::holds_alternative<server::ServerConfig>(server::parseServerCommandLine(5, guarded)));
}

} // namespace
} // namespace shareseek
