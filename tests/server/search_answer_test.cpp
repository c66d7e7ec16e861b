/*
 * Checks how searchData turns served rows and a JSON query into the answer. In the merged form,
 * rows are grouped by type with one link per address, narrowed by the include and exclude filter
 * and the requested cloud types, and counted afterwards. In the results form, each row stays on
 * its own with ids built from its source.
 */
#include "server/search_answer.h"
#include "server/search_query.h"

#include <gtest/gtest.h>

namespace shareseek::server {
namespace {

using json = nlohmann::json;

// A row without a channel gets pan.baidu.com as its site, so its source reads
// plugin:pan.baidu.com; one with a channel has no site and reads tg:<channel>.
ServedRow row(int number, std::string title, std::string type, std::string url,
              std::string time = "", std::string channel = "") {
    return {.number = number,
            .channel = channel,
            .site = channel.empty() ? "pan.baidu.com" : "",
            .title = std::move(title),
            .type = std::move(type),
            .url = std::move(url),
            .time = std::move(time)};
}

SearchQuery queryOf(const std::string& body) {
    // std::get throws if the body does not parse into a SearchQuery, which fails the test.
    return std::get<SearchQuery>(searchQueryFromJson(body));
}

// Links merged by type keep one per address, the newest; the filter and the kinds narrow them
// and the total is counted after.
TEST(SearchAnswer, MergedLinksAreOnePerAddressFilteredAndCounted) {
    // Rows 1 and 2 share an address, so merging leaves three links from four rows.
    const std::vector<ServedRow> rows{
        row(1, "Movie 2023 1080p", "baidu", "https://pan.baidu.com/s/1a", "2023-01-01T00:00:00Z"),
        row(2, "Movie again", "baidu", "https://pan.baidu.com/s/1a", "2024-02-02T00:00:00Z",
            "films"),
        row(3, "Movie trailer", "quark", "https://pan.quark.cn/s/b"),
        row(4, "Other thing", "others", "http://example.com/x"),
    };
    struct Case {
        const char* name;
        std::string body;
        int total;
        std::map<std::string, std::size_t> perType;
    };
    // Include matches titles whatever their case; exclude removes a row even when include matched
    // it.
    const Case cases[] = {
        {"everything", R"({"kw":"m"})", 3, {{"baidu", 1}, {"quark", 1}, {"others", 1}}},
        {"include, any case",
         R"({"kw":"m","filter":{"include":["MOVIE"]}})",
         2,
         {{"baidu", 1}, {"quark", 1}}},
        {"exclude wins",
         R"({"kw":"m","filter":{"include":["movie"],"exclude":["trailer"]}})",
         1,
         {{"baidu", 1}}},
        {"kinds",
         R"({"kw":"m","cloud_types":["quark","others"]})",
         2,
         {{"quark", 1}, {"others", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json data = searchData(rows, queryOf(c.body));
        EXPECT_EQ(data["total"], c.total);
        ASSERT_EQ(data["merged_by_type"].size(), c.perType.size()) << data.dump();
        for (const auto& [type, count] : c.perType)
            EXPECT_EQ(data["merged_by_type"][type].size(), count) << type;
    }
    const json merged = searchData(rows, queryOf(R"({"kw":"m"})"))["merged_by_type"];
    EXPECT_EQ(merged["baidu"][0]["note"], "Movie again"); // the newer of the two
    EXPECT_EQ(merged["baidu"][0]["source"], "tg:films");
    // A row without a time is reported at 0001-01-01T00:00:00Z.
    EXPECT_EQ(merged["quark"][0]["datetime"], "0001-01-01T00:00:00Z");
    EXPECT_EQ(merged["quark"][0]["source"], "plugin:pan.baidu.com");
}

// The results form: one per row, ids by source, the filter on titles, the total recounted.
TEST(SearchAnswer, ResultsAreOnePerRowWithIdsBySource) {
    const std::vector<ServedRow> rows{
        row(7, "A film", "baidu", "https://pan.baidu.com/s/1a"),
        row(8, "B film", "quark", "https://pan.quark.cn/s/b", "", "films")};
    // Exclude "b " drops "B film" only, and the total of 1 is counted after that filtering.
    const json data =
        searchData(rows, queryOf(R"({"kw":"f","res":"results","filter":{"exclude":["b "]}})"));
    EXPECT_FALSE(data.contains("merged_by_type"));
    ASSERT_EQ(data["results"].size(), 1u);
    EXPECT_EQ(data["total"], 1);
    // A plugin row's id is site-number; a channel row's, as checked below, is channel_number.
    EXPECT_EQ(data["results"][0]["unique_id"], "pan.baidu.com-7");
    EXPECT_EQ(data["results"][0]["message_id"], "7");
    const json all = searchData(rows, queryOf(R"({"kw":"f","res":"all"})"));
    EXPECT_EQ(all["results"][1]["unique_id"], "films_8");
    EXPECT_EQ(all["results"][1]["channel"], "films");
    EXPECT_EQ(all["total"], 2);
}

} // namespace
} // namespace shareseek::server
