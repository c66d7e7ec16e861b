// The command line's orders and filters: --sort, --since and --strict, and each row's score
// and time in every form.
#include "cli_arguments.h"
#include "cli_process.h"

#include "fake_engine/fake_search_engine.h"
#include "fake_engine/fake_share_services.h"
#include "shares/share_services.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <sstream>

namespace shareseek {
namespace {

using fake::EngineFailure;
using fake::FakeSearchEngine;
using testing::CliRun;
using testing::lines;
using testing::runCli;
using json = nlohmann::json;

// Six hits for "电影" on one site, each told apart by how its title matches and the date its
// snippet begins with.
FakeSearchEngine rankedEngine() {
    return FakeSearchEngine({
        .hitsPerPage = 6,
        .failure = EngineFailure::todaysLayout,
        .hitTitles = {"电影", "纪录片 合集", "电影 导演剪辑版", "考研英语真题", "电影原声 电影",
                      "电影2023 合集"},
        .hitSnippets = {"2024年5月1日 - 电影 分享", "3天前 电影 下载", "2023-01-15 分享文件",
                        "历年真题 PDF", "May 1, 2025 · 电影", "2023集全 国语中字"},
    });
}

// The search of the first site only.
std::vector<std::string> searchOf(const FakeSearchEngine& engine, std::vector<std::string> more,
                                  const std::string& format = "json") {
    more.insert(more.begin(), {"-s", "1"});
    return testing::searchOf(engine, std::move(more), format);
}

std::vector<int> numbersOf(const json& rows) {
    std::vector<int> numbers;
    for (const json& row : rows)
        numbers.push_back(row["n"].get<int>());
    return numbers;
}

json rowsOf(const CliRun& run) {
    EXPECT_EQ(run.status, 0) << run.err;
    return json::parse(run.out)["rows"];
}

// Each order gives the same rows with their arrival numbers, in its own order; a name that
// is no order is a usage error.
TEST(CliRank, SortOrdersTheFinalForms) {
    const FakeSearchEngine engine = rankedEngine();
    const struct {
        const char* order;
        std::vector<int> numbers;
    } cases[] = {
        {"arrival", {1, 2, 3, 4, 5, 6}},
        // The title that is the keyword, then titles holding it, then the snippet's alone.
        {"relevance", {1, 5, 3, 6, 2, 4}},
        // Three days ago, then the dates, then the rows without one.
        {"newest", {2, 5, 1, 3, 4, 6}},
        // Nothing checked, no size known: the arrival order.
        {"alive", {1, 2, 3, 4, 5, 6}},
        {"size", {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbersOf(rowsOf(runCli(searchOf(engine, {"--sort", c.order})))), c.numbers)
            << c.order;

    // The text form (the export file's) in the same order: the newest row's title first.
    const CliRun text = runCli(searchOf(engine, {"--sort", "newest"}, "text"));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.find("\xBC\xCD\xC2\xBC\xC6\xAC"), 0u) << text.out; // 纪录片 in CP936

    const CliRun wrong = runCli(searchOf(engine, {"--sort", "oldest"}));
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("oldest"), std::string::npos) << wrong.err;
}

// 有效优先 once the shares are checked: alive first, dead last, whatever order they came in.
TEST(CliRank, SortAliveFirstAfterChecks) {
    FakeSearchEngine engine({.hitsPerPage = 9, .failure = EngineFailure::todaysLayout});
    fake::FakeShareServices services;
    std::vector<std::string> more{"--sort", "alive",   "--check", "--check-gap",
                                  "0",      "--cache", "none"};
    for (std::string& argument : testing::checkOriginsOf(services))
        more.push_back(std::move(argument));
    const json rows = rowsOf(runCli(searchOf(engine, more)));
    ASSERT_EQ(rows.size(), 9u);
    const auto place = [](const json& status) {
        const std::string s = status.is_null() ? "" : status.get<std::string>();
        return s == "alive" ? 0 : s == "needs_code" ? 1 : s == "unknown" ? 2 : s == "" ? 3 : 4;
    };
    std::set<int> places;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        places.insert(place(rows[i]["status"]));
        if (i > 0) {
            EXPECT_LE(place(rows[i - 1]["status"]), place(rows[i]["status"])) << rows.dump();
            if (place(rows[i - 1]["status"]) == place(rows[i]["status"])) {
                EXPECT_LT(rows[i - 1]["n"], rows[i]["n"]) << rows.dump();
            }
        }
    }
    EXPECT_GE(places.size(), 3u) << rows.dump(); // the fixture holds several verdicts
}

// --since keeps rows from a day or from a span back, each with a time; rows of no time go.
TEST(CliRank, SinceKeepsRecentRowsOnly) {
    const FakeSearchEngine engine = rankedEngine();
    EXPECT_EQ(numbersOf(rowsOf(runCli(searchOf(engine, {"--since", "2024-01-01"})))),
              (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(numbersOf(rowsOf(runCli(searchOf(engine, {"--since", "30d"})))), std::vector<int>{2});
    EXPECT_EQ(
        numbersOf(rowsOf(runCli(searchOf(engine, {"--since", "2024-01-01", "--sort", "newest"})))),
        (std::vector<int>{2, 5, 1}));
    for (const char* wrong : {"soon", "30", "2024-02-30"}) {
        const CliRun run = runCli(searchOf(engine, {"--since", wrong}));
        EXPECT_EQ(run.status, 2) << wrong;
        EXPECT_NE(run.err.find(wrong), std::string::npos) << run.err;
    }
}

// --strict leaves out the rows whose title and snippet share nothing with the keyword, in
// the streamed form too.
TEST(CliRank, StrictDropsRowsSharingNothingWithTheKeyword) {
    const FakeSearchEngine engine = rankedEngine();
    EXPECT_EQ(numbersOf(rowsOf(runCli(searchOf(engine, {"--strict"})))),
              (std::vector<int>{1, 2, 3, 5, 6}));
    std::vector<int> streamed;
    for (const std::string& line : lines(runCli(searchOf(engine, {"--strict"}, "ndjson")).out))
        if (const json row = json::parse(line); !row.contains("type"))
            streamed.push_back(row["n"]);
    EXPECT_EQ(streamed, (std::vector<int>{1, 2, 3, 5, 6}));
}

// Every form tells each row's score and time: JSON and NDJSON as fields (with whether the row
// shares anything with the keyword at all) (a time where one is
// known, ISO 8601), TSV and CSV as a column; NDJSON writes rows as they come, whatever order
// is asked.
TEST(CliRank, EachFormTellsScoreAndTime) {
    const FakeSearchEngine engine = rankedEngine();
    const json rows = rowsOf(runCli(searchOf(engine, {})));
    ASSERT_EQ(rows.size(), 6u);
    for (const json& row : rows)
        EXPECT_TRUE(row["score"].is_number_integer()) << row.dump();
    EXPECT_EQ(rows[0]["time"], "2024-05-01");
    EXPECT_EQ(rows[2]["time"], "2023-01-15");
    EXPECT_EQ(rows[4]["time"], "2025-05-01");
    EXPECT_FALSE(rows[3].contains("time"));
    EXPECT_FALSE(rows[5].contains("time")); // "2023集" is no date
    EXPECT_EQ(rows[3]["score"], 0);
    EXPECT_EQ(rows[3]["relevant"], false);
    EXPECT_EQ(rows[5]["relevant"], true);
    EXPECT_GT(rows[0]["score"], rows[2]["score"]);

    std::vector<int> streamed;
    for (const std::string& line :
         lines(runCli(searchOf(engine, {"--sort", "newest"}, "ndjson")).out)) {
        const json row = json::parse(line);
        if (row.contains("type"))
            continue;
        streamed.push_back(row["n"]);
        EXPECT_TRUE(row.contains("score"));
    }
    EXPECT_EQ(streamed, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    for (const char* format : {"tsv", "csv"}) {
        const std::vector<std::string> table =
            lines(runCli(searchOf(engine, {"--sort", "newest"}, format)).out);
        ASSERT_EQ(table.size(), 7u) << format;
        const char separator = format == std::string("tsv") ? '\t' : ',';
        EXPECT_NE(table[0].find(std::string(1, separator) + "time"), std::string::npos) << table[0];
        // The second newest: row 5, of 1 May 2025.
        EXPECT_TRUE(table[2].starts_with(std::string("5").append(1, separator))) << table[2];
        EXPECT_NE(table[2].find(std::string(1, separator) + "2025-05-01"), std::string::npos)
            << table[2];
    }
}

} // namespace
} // namespace shareseek
