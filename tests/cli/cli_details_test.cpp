// What each checked share holds, in every form of the command line, and the rows chosen by it
// (--min-size, --file-kind).
#include "cli_arguments.h"
#include "cli_process.h"

#include "fake_engine/fake_search_engine.h"
#include "fake_engine/fake_share_services.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <sstream>

namespace shareseek {
namespace {

using fake::FakeFile;
using fake::FakeSearchEngine;
using fake::FakeShareContent;
using testing::runCli;
using json = nlohmann::json;

constexpr std::int64_t mb = std::int64_t{1} << 20;
constexpr std::int64_t gb = std::int64_t{1} << 30;

// The fake engine's page names shares Fk000001, Fk000002 (gone), Fk000004 and Fk000005 on
// 百度网盘 and on 夸克网盘 alike; each live one holds something of its own.
struct Search {
    Search() {
        services.setContent("Fk000001", {.title = "大片合集",
                                         .files = {{.name = "大片.mkv", .size = 3 * gb}},
                                         .sharedAt = 1767225600});
        services.setContent("Fk000004",
                            {.title = "资料",
                             .files = {{.name = "讲义.pdf", .size = 10 * mb},
                                       {.name = "源码.zip", .size = 2 * mb, .sizeAsText = true}},
                             .sharedAt = 1767225600});
        services.setContent(
            "Fk000005",
            {.title = "专辑",
             .files = {{.name = "CD1", .folder = true, .files = {{.name = "01.flac", .size = mb}}}},
             .sharedAt = 1767225600});
    }
    // The rows of a checked search, in `format`, with `more` options.
    testing::CliRun run(std::vector<std::string> more, const std::string& format = "json") {
        for (const char* argument :
             {"-s", "1", "--host", "pan.quark.cn", "--check-gap", "0", "--cache", "none"})
            more.emplace_back(argument);
        for (std::string& argument : testing::checkOriginsOf(services))
            more.push_back(std::move(argument));
        return runCli(testing::searchOf(engine, more, format));
    }

    FakeSearchEngine engine{{.hitsPerPage = 6, .failure = fake::EngineFailure::todaysLayout}};
    fake::FakeShareServices services;
};

// A share's id as the fake knows it, from the row's canonical address.
std::string idOf(const json& row) {
    const std::string url = row["share_url"];
    std::string id = url.substr(url.rfind('/') + 1);
    return id.starts_with("1F") ? id.substr(1) : id; // 百度's links begin with a "1"
}

TEST(CliDetails, EachCheckedRowSaysWhatItsShareHolds) {
    Search search;
    const testing::CliRun run = search.run({"--check"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json expected = {
        {"Fk000001",
         {{"share_name", "大片合集"},
          {"size", 3 * gb},
          {"file_count", 1},
          {"files", {{{"name", "大片.mkv"}, {"size", 3 * gb}, {"dir", false}}}}}},
        {"Fk000004",
         {{"share_name", "资料"},
          {"size", 12 * mb},
          {"file_count", 2},
          {"files",
           {{{"name", "讲义.pdf"}, {"size", 10 * mb}, {"dir", false}},
            {{"name", "源码.zip"}, {"size", 2 * mb}, {"dir", false}}}}}},
        {"Fk000005",
         {{"share_name", "专辑"},
          {"size", nullptr},
          {"file_count", 1},
          {"files", {{{"name", "CD1"}, {"size", nullptr}, {"dir", true}}}}}},
    };
    std::map<std::string, int> seen;
    const json document = json::parse(run.out);
    for (const json& row : document["rows"]) {
        SCOPED_TRACE(row.dump());
        if (row["status"] != "alive") {
            EXPECT_TRUE(row["share_name"].is_null());
            EXPECT_TRUE(row["files"].is_null());
            continue;
        }
        const std::string id = idOf(row);
        ++seen[id];
        ASSERT_TRUE(expected.contains(id));
        for (const char* field : {"share_name", "size", "file_count", "files"})
            EXPECT_EQ(row[field], expected[id][field]) << field;
    }
    EXPECT_EQ(seen,
              (std::map<std::string, int>{{"Fk000001", 2}, {"Fk000004", 2}, {"Fk000005", 2}}));
}

// NDJSON gives each row at once and its details on its verdict's line.
TEST(CliDetails, NdjsonVerdictLinesCarryTheDetails) {
    Search search;
    const testing::CliRun run = search.run({"--check"}, "ndjson");
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<int, std::string> idOfRow;
    std::map<std::string, std::string> nameOf;
    for (const std::string& text : testing::lines(run.out)) {
        const json line = json::parse(text);
        if (!line.contains("type") && !line["share_url"].is_null())
            idOfRow[line["n"].get<int>()] = idOf(line);
        if (line.value("type", "") == "check" && line["status"] == "alive")
            nameOf[idOfRow.at(line["n"].get<int>())] = line["share_name"];
    }
    EXPECT_EQ(nameOf, (std::map<std::string, std::string>{
                          {"Fk000001", "大片合集"}, {"Fk000004", "资料"}, {"Fk000005", "专辑"}}));
}

// The rows chosen by size and by kind of file, in TSV and NDJSON: a share of no known size, or
// none of whose files is of the kind, is left out; a folder's name is no file's.
TEST(CliDetails, RowsAreChosenBySizeAndKindOfFile) {
    Search search;
    const auto idsOf = [](const testing::CliRun& run, const std::string& format) {
        std::multiset<std::string> ids;
        if (format == "tsv") {
            const std::vector<std::string> rows = testing::lines(run.out);
            EXPECT_FALSE(rows.empty());
            EXPECT_TRUE(rows[0].ends_with("\tstatus\treason\tshare_name\tsize\tfile_count"))
                << rows[0];
            for (std::size_t i = 1; i < rows.size(); ++i) {
                std::vector<std::string> fields;
                std::stringstream row(rows[i]);
                for (std::string field; std::getline(row, field, '\t');)
                    fields.push_back(field);
                ids.insert(idOf({{"share_url", fields.at(5)}}));
            }
            return ids;
        }
        for (const std::string& text : testing::lines(run.out))
            if (const json line = json::parse(text); !line.contains("type"))
                ids.insert(idOf(line));
        return ids;
    };
    const struct {
        std::vector<std::string> options;
        std::string format;
        std::multiset<std::string> ids;
    } cases[] = {
        {{"--min-size", "1G"}, "tsv", {"Fk000001", "Fk000001"}},
        {{"--min-size", "12M"}, "tsv", {"Fk000001", "Fk000001", "Fk000004", "Fk000004"}},
        {{"--file-kind", "archive,music"}, "ndjson", {"Fk000004", "Fk000004"}},
        {{"--file-kind", "video", "--file-kind", "document"},
         "ndjson",
         {"Fk000001", "Fk000001", "Fk000004", "Fk000004"}},
        {{"--min-size", "5M", "--file-kind", "video"}, "ndjson", {"Fk000001", "Fk000001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        const testing::CliRun run = search.run(c.options, c.format);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(idsOf(run, c.format), c.ids);
    }
    for (const auto& wrong : std::vector<std::vector<std::string>>{
             {"--min-size", "big"}, {"--min-size", "-1G"}, {"--file-kind", "videos"}}) {
        const testing::CliRun run = search.run(wrong);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(wrong);
        EXPECT_NE(run.err.find(wrong[1]), std::string::npos) << run.err;
    }
}

// --sort size orders by what the checks said, largest first, equals and rows of no size in
// arrival order.
TEST(CliDetails, SortBySizeUsesTheSharesSizes) {
    Search search;
    const testing::CliRun run = search.run({"--check", "--sort", "size"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json document = json::parse(run.out);
    const json& rows = document["rows"];
    ASSERT_EQ(rows.size(), 12u);
    const std::vector<json> sizes{3 * gb, 3 * gb, 12 * mb, 12 * mb};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].dump());
        EXPECT_EQ(rows[i]["size"], i < sizes.size() ? sizes[i] : json(nullptr));
        if (i > 0 && rows[i]["size"] == rows[i - 1]["size"]) {
            EXPECT_LT(rows[i - 1]["n"], rows[i]["n"]);
        }
    }
}

} // namespace
} // namespace shareseek
