#include "cli/ordered_search.h"
#include "cli/output_formats.h"
#include "cli/terminal_text.h"
#include "cli_arguments.h"
#include "cli_process.h"

#include "fake_engine/fake_channels.h"
#include "fake_engine/fake_json_services.h"
#include "fake_engine/fake_profile_engine.h"
#include "fake_engine/fake_search_engine.h"
#include "fake_engine/fake_share_services.h"
#include "fake_engine/http_proxy.h"
#include "fake_engine/socks5_proxy.h"
#include "files/whole_file.h"
#include "search/export_file.h"
#include "search/site_catalogue.h"
#include "shares/share_link.h"
#include "support/scratch_folder.h"
#include "support/text_printing.h"
#include "text/codepage.h"
#include "text/csv.h"

#include "files/user_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace shareseek {
namespace {

using namespace std::chrono_literals;
using fake::EngineFailure;
using fake::FakeSearchEngine;
using testing::CliOutput;
using testing::CliRun;
using testing::lines;
using testing::runCli;
using testing::searchOf;
using json = nlohmann::json;

std::string hostOf(int site) {
    return std::string(siteCatalogue()[static_cast<std::size_t>(site - 1)].shareHost);
}

TEST(Cli, EachFormatHoldsTheSameRows) {
    FakeSearchEngine engine({.hitsPerPage = 3, .hitTitle = "a, \"quoted\" <em>电影</em>"});
    const std::vector<std::string> site{"-s", "5"};

    const CliRun asJson = runCli(searchOf(engine, site, "json"));
    ASSERT_EQ(asJson.status, 0) << asJson.err;
    const json document = json::parse(asJson.out);
    EXPECT_EQ(document["keyword"], "电影");
    ASSERT_EQ(document["rows"].size(), 3u);
    ASSERT_EQ(document["sites"].size(), 1u);
    EXPECT_EQ(document["sites"][0]["site"], "360云盘");
    EXPECT_EQ(document["sites"][0]["end"], "no_next_page");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(document["rows"][i]["n"], i + 1);
        EXPECT_EQ(document["rows"][i]["site"], "360云盘");
        EXPECT_EQ(document["rows"][i]["title"], "a, \"quoted\" 电影");
        EXPECT_EQ(document["rows"][i]["address"], fake::fakeHitAddress(hostOf(5), int(i)));
    }

    const CliRun asNdjson = runCli(searchOf(engine, site, "ndjson"));
    ASSERT_EQ(asNdjson.status, 0) << asNdjson.err;
    const std::vector<std::string> ndLines = lines(asNdjson.out);
    ASSERT_EQ(ndLines.size(), 4u); // three rows, then the site
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(json::parse(ndLines[i]), document["rows"][i]);
    EXPECT_EQ(json::parse(ndLines[3])["type"], "site");

    // Today's columns, then the share's (empty: an engine's redirect address is no share link
    // until resolved), the snippet and the time (empty: the snippet tells none).
    const CliRun asCsv = runCli(searchOf(engine, site, "csv"));
    ASSERT_EQ(asCsv.status, 0) << asCsv.err;
    EXPECT_EQ(asCsv.out, "n,site,title,address,kind,share_url,code,snippet,time\r\n"
                         "1,360云盘,\"a, \"\"quoted\"\" 电影\"," +
                             fake::fakeHitAddress(hostOf(5), 0) +
                             ",,,,分享文件 电影 下载,\r\n2,360云盘,\"a, \"\"quoted\"\" 电影\"," +
                             fake::fakeHitAddress(hostOf(5), 1) +
                             ",,,,分享文件 电影 下载,\r\n3,360云盘,\"a, \"\"quoted\"\" 电影\"," +
                             fake::fakeHitAddress(hostOf(5), 2) + ",,,,分享文件 电影 下载,\r\n");

    const CliRun asTsv = runCli(searchOf(engine, site, "tsv"));
    ASSERT_EQ(asTsv.status, 0) << asTsv.err;
    const std::vector<std::string> tsvLines = lines(asTsv.out);
    ASSERT_EQ(tsvLines.size(), 4u);
    EXPECT_EQ(tsvLines[0], "n\tsite\ttitle\taddress\tkind\tshare_url\tcode\tsnippet\ttime");
    EXPECT_EQ(tsvLines[1], "1\t360云盘\ta, \"quoted\" 电影\t" + fake::fakeHitAddress(hostOf(5), 0) +
                               "\t\t\t\t分享文件 电影 下载\t");

    // Text is the export file's form, byte for byte, in code page 936.
    const CliRun asText = runCli(searchOf(engine, site, "text"));
    ASSERT_EQ(asText.status, 0) << asText.err;
    std::vector<ExportRow> rows;
    for (const json& row : document["rows"])
        rows.push_back({utf8ToText(row["title"].get<std::string>()),
                        utf8ToText(row["address"].get<std::string>())});
    EXPECT_EQ(asText.out, exportText(rows, {}).bytes());
}

TEST(Cli, ExitStatusSaysWhatCameOfTheSearch) {
    FakeSearchEngine found({.hitsPerPage = 1});
    FakeSearchEngine nothing({.hitsPerPage = 0});
    FakeSearchEngine verification({.failure = EngineFailure::verification});
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string saying; // part of the message on standard error
    };
    const Case cases[] = {
        {"rows found", searchOf(found, {"-s", "1"}), 0, ""},
        {"no row, every site answered", searchOf(nothing, {"-s", "1", "-s", "2"}), 1, ""},
        {"no row, a site asked for verification", searchOf(verification, {"-s", "1"}), 3, ""},
        {"an unknown site", searchOf(found, {"-s", "23"}), 2, "no such site: 23"},
        {"a site that is no site", searchOf(found, {"-s", "nowhere.example"}), 2, "no such site"},
        {"a bad number", searchOf(found, {"--pages", "x"}), 2, "--pages"},
        {"no pages at all", searchOf(found, {"--pages", "0"}), 2, "--pages"},
        {"--parallel 0", searchOf(found, {"-j", "0"}), 2, "--parallel"},
        {"an unknown format", searchOf(found, {}, "xml"), 2, "unknown format: xml"},
        {"an empty keyword", {"--engine-host", found.host(), " "}, 2, "the keyword is empty"},
        {"no keyword", {"--engine-host", found.host()}, 2, "KEYWORD"},
        {"an unknown option", {"--frobnicate", "x"}, 2, "frobnicate"},
        {"an output that cannot be written", searchOf(found, {"-o", "/nonexistent/rows.json"}), 2,
         "cannot write /nonexistent/rows.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.saying), std::string::npos) << run.err;
        if (c.status == 2) {
            const bool usage = !c.saying.starts_with("cannot write");
            EXPECT_EQ(run.err.find("Usage: shareseek-cli") != std::string::npos, usage) << run.err;
            EXPECT_TRUE(run.out.empty());
        }
    }
    for (const char* asking : {"--help", "--version"}) {
        const CliRun run = runCli({asking});
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("shareseek-cli"), std::string::npos);
    }
}

// A site whose thread cannot start ends alone, said as such; the others give their rows, and
// a search whose only sites could not go on ends with 3, not with "every site answered".
TEST(CliSearch, ASiteWhoseThreadCannotStartEndsAloneAndCountsAsFailed) {
    FakeSearchEngine engine({.hitsPerPage = 2});
    cli::SearchPlan plan{.searchHost = engine.host(), .keyword = literal(u8"电影"), .maxPages = 5};
    for (const int site : {1, 5})
        plan.sites.push_back({site,
                              literal(siteCatalogue()[static_cast<std::size_t>(site - 1)].caption),
                              Text(hostOf(site))});
    int started = 0;
    const auto secondFails = [&](std::function<void()> work) {
        if (++started == 2)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(work));
    };
    std::vector<cli::Row> rows;
    const std::vector<SiteOutcome> outcomes = cli::runOrderedSearch(plan,
                                                                    {.row =
                                                                         [&](const cli::Row& row) {
                                                                             rows.push_back(row);
                                                                             return true;
                                                                         }},
                                                                    secondFails);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].end, SiteEnd::noNextPage);
    EXPECT_EQ(outcomes[1].end, SiteEnd::aborted);
    EXPECT_TRUE(outcomes[1].reason.view().starts_with(literal(u8"无法启动搜索线程").view()));
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(cli::exitStatusOf(outcomes), 0);
    EXPECT_EQ(cli::exitStatusOf({outcomes[1]}), 3);
    SiteOutcome answered;
    answered.end = SiteEnd::noNextPage;
    EXPECT_EQ(cli::exitStatusOf({answered, outcomes[1]}), 3);
    EXPECT_EQ(cli::exitStatusOf({answered}), 1);
}

// Past its last page the engine answers with its first again: fetched ahead or not, its rows
// come once and the site says how it ended.
TEST(Cli, AnEngineRepeatingItselfGivesItsRowsOnce) {
    FakeSearchEngine engine(
        {.pages = 3, .hitsPerPage = 2, .failure = EngineFailure::repeatsFirstPage});
    for (const char* parallel : {"1", "4"}) {
        SCOPED_TRACE(parallel);
        const CliRun run = runCli(searchOf(engine, {"-s", "1", "-j", parallel}));
        ASSERT_EQ(run.status, 0) << run.err;
        const json document = json::parse(run.out);
        EXPECT_EQ(document["rows"].size(), 6u);
        EXPECT_EQ(document["sites"][0]["end"], "repeated_page");
        EXPECT_EQ(document["sites"][0]["pages"], 4);
    }
}

// With --proxy every request of the command line goes through the proxy: a redirect to an
// https address too, through a tunnel, never direct.
TEST(Cli, TheProxyCarriesEveryHop) {
    std::mutex mutex;
    std::vector<std::string> seen;
    fake::LoopbackServer proxy([&](fake::Connection& c) {
        while (const auto request = c.readRequest()) {
            const std::string line = request->substr(0, request->find("\r\n"));
            {
                std::lock_guard lock(mutex);
                seen.push_back(line);
            }
            if (line.starts_with("CONNECT ")) {
                c.send("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
                return;
            }
            c.send(fake::httpResponse("", "Location: https://127.0.0.1:9/s\r\n", "302 Found"));
        }
    });
    const CliRun run = runCli(
        {"--engine-host", "127.0.0.1:9", "--proxy", proxy.hostAndPort(), "-q", "-s", "1", "电影"});
    EXPECT_EQ(run.status, 3) << run.err;
    std::lock_guard lock(mutex);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].starts_with("GET http://127.0.0.1:9/s?wd=site%3Apan.baidu.com")) << seen[0];
    EXPECT_EQ(seen[1], "CONNECT 127.0.0.1:9 HTTP/1.1");
}

// Each row tells its share: the service, the canonical address and the code, from the real
// address the page names beside its redirect address and the code its abstract writes.
TEST(Cli, RowsTellTheirShareServiceAddressAndCode) {
    FakeSearchEngine engine({.hitsPerPage = 6, .failure = EngineFailure::todaysLayout});
    const CliRun run = runCli(searchOf(engine, {"-s", "1", "--host", "pan.quark.cn"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json rows = json::parse(run.out)["rows"];
    ASSERT_EQ(rows.size(), 12u);
    for (const json& row : rows) {
        SCOPED_TRACE(row.dump());
        const std::string host = row["site"] == "百度网盘" ? "pan.baidu.com" : "pan.quark.cn";
        const int number = (row["n"].get<int>() - 1) % 6;
        const std::optional<std::string> real = fake::fakeRealAddress(host, number);
        if (!real) { // an engine's redirect address says nothing of the share
            EXPECT_TRUE(row["kind"].is_null());
            EXPECT_TRUE(row["share_url"].is_null());
            continue;
        }
        EXPECT_EQ(row["kind"], host == "pan.baidu.com" ? "baidu" : "quark");
        EXPECT_EQ(row["share_url"], *real);
        EXPECT_EQ(row["code"], fake::fakeSnippetCode(number) ? json(*fake::fakeSnippetCode(number))
                                                             : json(nullptr));
        EXPECT_NE(row["snippet"].get<std::string>().find(host), std::string::npos);
    }
    // Only quark's shares; a service that does not exist is a usage error.
    const json quark = json::parse(
        runCli(searchOf(engine, {"-s", "1", "--host", "pan.quark.cn", "--kind", "quark"}))
            .out)["rows"];
    EXPECT_EQ(quark.size(), 4u);
    for (const json& row : quark)
        EXPECT_EQ(row["kind"], "quark");
    const CliRun unknown = runCli(searchOf(engine, {"--kind", "dropbox"}));
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no such share service: dropbox"), std::string::npos);
}

// Where the first engine asks for verification, each site goes on with the next one: every
// site's rows arrive, from the engine that answered, and its outcome names both.
TEST(Cli, ASiteWhoseEngineVerifiesGoesOnWithTheNext) {
    FakeSearchEngine baidu({.failure = EngineFailure::verification});
    fake::FakeProfileEngine bing(*engineNamed("bing"), {.pages = 2, .hitsPerPage = 3});
    const CliRun run =
        runCli({"--engine-host", baidu.host(), "--engine-host", "bing=" + bing.host(), "--engine",
                "baidu,bing", "-q", "-f", "json", "-s", "1", "-s", "5", "电影"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json document = json::parse(run.out);
    ASSERT_EQ(document["rows"].size(), 12u);
    for (const json& row : document["rows"]) {
        const std::string host = row["site"] == "百度网盘" ? "pan.baidu.com" : "yunpan.cn";
        const int number = (row["n"].get<int>() - 1) % 6;
        EXPECT_EQ(row["title"], fake::fakeEngineTitle(*engineNamed("bing"), host, "电影", number));
    }
    for (const json& site : document["sites"]) {
        EXPECT_EQ(site["engines"], json::array({"baidu", "bing"}));
        EXPECT_EQ(site["end"], "no_next_page");
        EXPECT_TRUE(site["status"].get<std::string>().starts_with("百度要求验证，改用必应："))
            << site["status"];
    }
    EXPECT_EQ(bing.requests(), 4);

    // Without falling back the search ends where the system's engine asked for verification.
    const CliRun alone =
        runCli({"--engine-host", baidu.host(), "-q", "-f", "json", "-s", "1", "电影"});
    EXPECT_EQ(alone.status, 3);
    EXPECT_EQ(json::parse(alone.out)["sites"][0]["engines"], json::array());
    EXPECT_EQ(runCli({"--engine", "altavista", "电影"}).status, 2);
}

// 360 answers a first visit with an empty page and the cookie its results need: the page is
// asked again once, with the cookie, and later pages carry it. An empty page that sets no
// cookie is its refusal, asked no more.
TEST(Cli, ThreeSixtyIsAskedAgainWithTheCookieItsFirstAnswerSets) {
    const EngineProfile& so360 = *engineNamed("so360");
    fake::FakeProfileEngine engine(so360, {.pages = 2, .hitsPerPage = 3});
    const CliRun run = runCli({"--engine-host", "so360=" + engine.host(), "--engine", "so360", "-q",
                               "-f", "json", "-s", "1", "电影"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json document = json::parse(run.out);
    ASSERT_EQ(document["rows"].size(), 6u);
    EXPECT_EQ(document["rows"][0]["title"],
              fake::fakeEngineTitle(so360, "pan.baidu.com", "电影", 0));
    EXPECT_EQ(document["sites"][0]["end"], "no_next_page");
    EXPECT_EQ(engine.requests(), 3);

    fake::FakeProfileEngine refusing(so360, {.verification = true});
    const CliRun refused = runCli({"--engine-host", "so360=" + refusing.host(), "--engine", "so360",
                                   "-q", "-f", "json", "-s", "1", "电影"});
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(json::parse(refused.out)["sites"][0]["end"], "verification");
    EXPECT_EQ(refusing.requests(), 2);
}

// Two channels beside two sites: every share link of every message of every page becomes a
// row, titled by its message's first line, with the code beside its link and the message's
// time; each channel's outcome is told like a site's, one that does not exist as no preview.
TEST(Cli, ChannelsGiveTheirMessagesLinksBesideTheSitesRows) {
    FakeSearchEngine engine({.hitsPerPage = 3});
    fake::FakeChannels channels({.pages = 2, .messagesPerPage = 2});
    // Nothing kept: a channel's failures stay this run's.
    const CliRun run = runCli({"--engine-host",
                               engine.host(),
                               "--channel-host",
                               channels.host(),
                               "--cache",
                               "none",
                               "-q",
                               "-f",
                               "json",
                               "-s",
                               "1",
                               "-s",
                               "5",
                               "--channel",
                               "films",
                               "--channel",
                               "shows",
                               "--channel",
                               "nosuch",
                               "电影"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json document = json::parse(run.out);
    std::map<std::string, std::vector<json>> bySite;
    for (const json& row : document["rows"])
        bySite[row["site"]].push_back(row);
    EXPECT_EQ(bySite["百度网盘"].size(), 3u);
    EXPECT_EQ(bySite["360云盘"].size(), 3u);
    for (const std::string channel : {"films", "shows"}) {
        SCOPED_TRACE(channel);
        const std::vector<json>& rows = bySite[channel];
        ASSERT_EQ(rows.size(), 12u); // 2 pages of 2 messages, 3 links each
        // Newest page first; within a page, in page order.
        const int order[] = {3, 4, 1, 2};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int message = order[i / 3];
            const int which = static_cast<int>(i % 3);
            const json& row = rows[i];
            EXPECT_EQ(row["title"], fake::fakeMessageTitle(channel, message));
            EXPECT_EQ(row["address"], fake::fakeMessageLink(channel, message, which));
            EXPECT_EQ(row["code"], fake::fakeMessageCode(channel, message, which).empty()
                                       ? json(nullptr)
                                       : json(fake::fakeMessageCode(channel, message, which)));
            EXPECT_TRUE(row["time"].get<std::string>().starts_with("2026-11-"));
        }
    }
    EXPECT_TRUE(bySite["nosuch"].empty());
    std::map<std::string, json> outcome;
    for (const json& site : document["sites"])
        outcome[site["site"]] = site;
    EXPECT_EQ(outcome["films"]["pages"], 2);
    EXPECT_EQ(outcome["films"]["end"], "no_next_page");
    EXPECT_EQ(outcome["nosuch"]["end"], "unreadable_page");
    EXPECT_EQ(runCli({"--channel", "../etc", "电影"}).status, 2);
}

// Channel pages by either name: where the first name answers with a parked domain's page, the
// same request goes to the second, which is asked first from then on, in this run and the next
// (kept in the cache folder). Every name failing is the channel's network failure, said with
// each name's reason.
TEST(Cli, AChannelWhoseFirstNameFailsIsReadThroughTheSecond) {
    fake::FakeChannels channels({.pages = 2, .messagesPerPage = 1, .onlyUnder = "telegram.me"});
    const testing::ScratchFolder cache("shareseek-cli-channel-names");
    const std::vector<std::string> names{"--channel-name",
                                         "t.me=" + channels.host(),
                                         "--channel-name",
                                         "telegram.me=" + channels.host(),
                                         "--cache",
                                         cache.path.string(),
                                         "-q",
                                         "-f",
                                         "json",
                                         "--channel",
                                         "films",
                                         "电影"};
    const CliRun first = runCli(names);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(json::parse(first.out)["rows"].size(), 6u);
    // The newest page under both names, the older one under the second alone.
    EXPECT_EQ(channels.requests(), 3);
    EXPECT_EQ(readWholeFile(cache.path / "shareseek-channel-host.txt"),
              std::optional<std::string>("telegram.me\n"));

    const CliRun next = runCli(names);
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(json::parse(next.out)["rows"].size(), 6u);
    EXPECT_EQ(channels.requests(), 3 + 2);

    const CliRun failing = runCli({"--channel-name", "t.me=" + channels.host(), "--channel-name",
                                   "telegram.me=127.0.0.1:9", "--cache", "none", "-q", "-f", "json",
                                   "--channel", "films", "电影"});
    EXPECT_EQ(failing.status, 3);
    const json outcome = json::parse(failing.out)["sites"][0];
    EXPECT_EQ(outcome["end"], "network_failure");
    EXPECT_EQ(outcome["reason"], "t.me: 不是频道预览页; telegram.me: 无法连接到服务器");
    EXPECT_EQ(
        runCli({"--channel-name", "example.com=127.0.0.1:9", "--channel", "films", "电影"}).status,
        2);
}

// Each channel's health is kept in the cache folder across runs: the rows of its last
// searches, its failures one after another and the last one's reason. A channel that failed its
// last three searches is skipped and said so; --channels-health prints the table without a
// keyword.
TEST(Cli, ChannelsHealthFillsOverSearchesAndADeadChannelIsSkipped) {
    fake::FakeChannels channels({.pages = 1, .messagesPerPage = 1});
    const testing::ScratchFolder cache("shareseek-cli-channel-health");
    const std::vector<std::string> search{
        "--channel-host", channels.host(), "--cache", cache.path.string(), "-q",     "-f",
        "json",           "--channel",     "films",   "--channel",         "nosuch", "电影"};
    const auto table = [&] {
        const CliRun run = runCli({"--cache", cache.path.string(), "--channels-health"});
        EXPECT_EQ(run.status, 0) << run.err;
        std::map<std::string, std::vector<std::string>> byChannel;
        for (const std::string& line : lines(run.out)) {
            std::vector<std::string> cells;
            std::istringstream in(line);
            for (std::string cell; std::getline(in, cell, '\t');)
                cells.push_back(cell);
            byChannel[cells.at(0)] = cells;
        }
        return byChannel;
    };
    EXPECT_EQ(table().size(), 1u); // the header alone

    for (int run = 1; run <= 3; ++run) {
        const CliRun searched = runCli(search);
        ASSERT_EQ(searched.status, 0) << searched.err;
    }
    auto health = table();
    ASSERT_EQ(health.size(), 3u);
    EXPECT_EQ(health["films"][1], "alive");
    EXPECT_NE(health["films"][2], "-");
    EXPECT_EQ(health["films"][3], "3,3,3");
    EXPECT_EQ(health["films"][4], "0");
    EXPECT_EQ(health["nosuch"][1], "dead");
    EXPECT_EQ(health["nosuch"][2], "-");
    EXPECT_EQ(health["nosuch"][3], "0,0,0");
    EXPECT_EQ(health["nosuch"][4], "3");
    EXPECT_EQ(health["nosuch"][5], "没有预览页");

    const int asked = channels.requests();
    const CliRun fourth = runCli(search);
    ASSERT_EQ(fourth.status, 0) << fourth.err;
    const json document = json::parse(fourth.out);
    std::map<std::string, json> outcome;
    for (const json& site : document["sites"])
        outcome[site["site"]] = site;
    EXPECT_EQ(outcome["nosuch"]["end"], "skipped");
    EXPECT_EQ(outcome["nosuch"]["reason"], "最近 3 次搜索都失败（没有预览页）");
    EXPECT_EQ(outcome["films"]["rows"], 3);
    EXPECT_EQ(channels.requests(), asked + 1); // films alone
    EXPECT_EQ(table()["films"][3], "3,3,3,3");
    EXPECT_EQ(runCli({"--channel", "films"}).status, 2); // a search still needs its keyword
}

// A built-in search service beside a site: its pages (full ones, then the last) become rows in
// the one numbered list with their code, time and file count, and it has its own outcome; a
// refusing service says so. Services alone (no -s) ask no site.
TEST(Cli, SearchServicesAreAskedBesideTheSites) {
    FakeSearchEngine engine({.hitsPerPage = 3});
    fake::FakeJsonServices services({.pages = 2, .perPage = 30, .lastPage = 5});
    const CliRun run =
        runCli({"--engine-host", engine.host(), "-s", "1", "--service", "qkpanso.com,hunhepan.com",
                "--service-host", "qkpanso.com=" + services.host(), "--service-host",
                "hunhepan.com=" + services.host(), "-q", "-f", "json", "电影"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json document = json::parse(run.out);
    std::map<std::string, int> bySite;
    std::set<int> numbers;
    for (const json& row : document["rows"]) {
        ++bySite[row["site"]];
        numbers.insert(row["n"].get<int>());
        if (row["site"] == "qkpanso.com") {
            EXPECT_EQ(row["file_count"], 3);
            if (row["address"] == fake::fakeServiceLink(1)) {
                EXPECT_EQ(row["code"], fake::fakeServiceCode(1));
            }
            EXPECT_TRUE(row["time"].get<std::string>().starts_with("2025-01-"));
        }
    }
    EXPECT_EQ(bySite["百度网盘"], 3);
    EXPECT_EQ(bySite["qkpanso.com"], 65);
    EXPECT_EQ(bySite["hunhepan.com"], 65);
    EXPECT_EQ(numbers.size(), document["rows"].size());
    std::map<std::string, json> outcome;
    for (const json& site : document["sites"])
        outcome[site["site"]] = site;
    EXPECT_EQ(outcome["qkpanso.com"]["pages"], 3);
    EXPECT_EQ(outcome["qkpanso.com"]["end"], "no_next_page");

    const CliRun refused = runCli({"--service", "qkpanso.com", "--service-host",
                                   "qkpanso.com=" + services.host(), "-q", "-f", "json", "refuse"});
    EXPECT_EQ(refused.status, 3);
    const json refusal = json::parse(refused.out);
    ASSERT_EQ(refusal["sites"].size(), 1u);
    EXPECT_EQ(refusal["sites"][0]["end"], "verification");
    EXPECT_EQ(runCli({"--service", "nosuch.example", "电影"}).status, 2);
}

// A service the user added in sources.json is asked end to end, in the self-hosted form; a
// file with a fault is said and left aside while the built-in services still work.
TEST(Cli, AUserAddedServiceWorksEndToEnd) {
    fake::FakeJsonServices services({.pages = 0, .perPage = 30, .lastPage = 6});
    const testing::ScratchFolder folder("shareseek-cli-sources");
    const std::string file = (folder.path / "sources.json").string();
    ASSERT_TRUE(writeWholeFile(FilePath(file),
                               R"({"services": [{"form": "merged", "name": "mine", "host": ")" +
                                   services.host() + R"(", "size": "source"}]})"));
    const CliRun run =
        runCli({"--sources-file", file, "--service", "mine", "-q", "-f", "json", "电影"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json document = json::parse(run.out);
    ASSERT_EQ(document["rows"].size(), 6u);
    std::set<std::string> links;
    for (const json& row : document["rows"]) {
        EXPECT_EQ(row["site"], "mine");
        links.insert(row["address"]);
        EXPECT_TRUE(row["title"].get<std::string>().starts_with("电影 合集 "));
        EXPECT_EQ(row["size_text"], "tg:someone");
        EXPECT_FALSE(row.contains("size")) << "no size in those words";
    }
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(links.contains(fake::fakeServiceLink(n))) << n;

    ASSERT_TRUE(writeWholeFile(FilePath(file), "{not json"));
    const CliRun bad = runCli({"--sources-file", file, "--service", "qkpanso.com", "--service-host",
                               "qkpanso.com=" + services.host(), "-q", "-f", "json", "电影"});
    EXPECT_EQ(bad.status, 0) << bad.err;
    EXPECT_NE(bad.err.find("ignored"), std::string::npos) << bad.err;
    EXPECT_EQ(runCli({"--sources-file", file, "--service", "mine", "电影"}).status, 2);
}

// The command line reading channel "films" through `proxy`, the channels' host a name only the
// proxy knows; any further arguments before the keyword.
std::vector<std::string> channelsThrough(const std::string& proxy,
                                         const fake::FakeChannels& channels,
                                         std::vector<std::string> more = {}) {
    const std::string port = channels.host().substr(channels.host().find(':') + 1);
    std::vector<std::string> arguments{"--proxy", proxy, "--channel-host", "channels.test:" + port,
                                       "-q",      "-f",  "json",           "--channel",
                                       "films"};
    // Nothing kept in the user's cache folder.
    if (std::find(more.begin(), more.end(), "--cache") == more.end())
        more.insert(more.end(), {"--cache", "none"});
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.push_back("电影");
    return arguments;
}

// Through an HTTP proxy every request of the channel source goes through it, named by its
// whole address. A proxy that refuses, of either kind, is said for the channel, never a hang.
TEST(Cli, ChannelsAreReadThroughAnHttpProxy) {
    fake::FakeChannels channels({.pages = 2, .messagesPerPage = 1});
    fake::HttpProxy proxy;
    const CliRun run = runCli(channelsThrough(proxy.address(), channels));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(json::parse(run.out)["rows"].size(), 6u);
    EXPECT_EQ(channels.requests(), 2);
    const std::vector<std::string> lines = proxy.requestLines();
    ASSERT_EQ(lines.size(), 2u);
    const std::string origin = "http://channels.test:" + std::to_string(channels.port());
    for (const std::string& line : lines)
        EXPECT_TRUE(line.starts_with("GET " + origin + "/s/films?q=")) << line;

    for (const std::string refusing : {"127.0.0.1:9", "socks5h://127.0.0.1:9"}) {
        SCOPED_TRACE(refusing);
        const CliRun refused = runCli(channelsThrough(refusing, channels));
        EXPECT_EQ(refused.status, 3);
        EXPECT_EQ(json::parse(refused.out)["sites"][0]["end"], "network_failure");
    }
}

// Through a SOCKS5 proxy every request of the channel source goes through it too, and so do
// the link checks.
TEST(Cli, ChannelsAreReadThroughASocksProxy) {
    fake::FakeChannels channels({.pages = 2, .messagesPerPage = 1});
    fake::Socks5Proxy proxy;
    const CliRun run = runCli(channelsThrough(proxy.address(), channels));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(json::parse(run.out)["rows"].size(), 6u);
    EXPECT_EQ(channels.requests(), 2);
    ASSERT_FALSE(proxy.carried().empty());
    for (const int carried : proxy.carried())
        EXPECT_EQ(carried, channels.port());

    // The services' host is a name only the proxy knows.
    fake::FakeShareServices services;
    std::vector<std::string> checks{"--check", "--cache", "none"};
    for (const auto& [kind, origin] : services.origins()) {
        std::string viaName = origin;
        viaName.replace(viaName.find("127.0.0.1"), 9, "shares.test");
        checks.insert(checks.end(),
                      {"--check-origin", std::string(shareService(kind).name) + "=" + viaName});
    }
    const CliRun checked = runCli(channelsThrough(proxy.address(), channels, checks));
    ASSERT_EQ(checked.status, 0) << checked.err;
    const json checkedRows = json::parse(checked.out)["rows"];
    ASSERT_EQ(checkedRows.size(), 6u);
    // Every row was asked, through the proxy, and its service answered it.
    for (const json& row : checkedRows)
        EXPECT_TRUE(row["status"] == "alive" || row["status"] == "dead" ||
                    row["status"] == "needs_code")
            << row.dump();
    EXPECT_GE(services.requests(), 6);
}

// --check asks each row's share of its service: every form gets status and reason, NDJSON a
// line for each verdict after its row, --alive-only keeps the alive ones; a second run asks
// nothing, its verdicts held in the cache folder.
TEST(Cli, CheckTellsWhetherEachShareIsStillThere) {
    FakeSearchEngine engine({.hitsPerPage = 6, .failure = EngineFailure::todaysLayout});
    fake::FakeShareServices services;
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() /
        std::string("shareseek-cli-cache-").append(std::to_string(::getpid()));
    std::filesystem::remove_all(cache);
    std::vector<std::string> checks{"-s",          "1", "--host",  "pan.quark.cn",
                                    "--check-gap", "0", "--cache", cache.string()};
    for (std::string& argument : testing::checkOriginsOf(services))
        checks.push_back(std::move(argument));
    const auto withChecks = [&](std::vector<std::string> more) {
        more.insert(more.end(), checks.begin(), checks.end());
        return more;
    };

    const CliRun run = runCli(searchOf(engine, withChecks({"--check"})));
    ASSERT_EQ(run.status, 0) << run.err;
    const json rows = json::parse(run.out)["rows"];
    ASSERT_EQ(rows.size(), 12u);
    // What the fake services say of each site's shares: hits 0 to 5 name Fk000001, Fk000002,
    // Fk000004 and Fk000005 (hits 2 and 5 name none); the second is gone.
    const std::map<std::string, std::string> expected = {
        {"https://pan.baidu.com/s/1Fk000001", "alive"},
        {"https://pan.baidu.com/s/1Fk000002", "dead"},
        {"https://pan.baidu.com/s/1Fk000004", "alive"},
        {"https://pan.baidu.com/s/1Fk000005", "alive"},
        {"https://pan.quark.cn/s/Fk000001", "alive"},
        {"https://pan.quark.cn/s/Fk000002", "dead"},
        {"https://pan.quark.cn/s/Fk000004", "alive"},
        {"https://pan.quark.cn/s/Fk000005", "alive"}};
    std::set<std::string> seen;
    for (const json& row : rows) {
        SCOPED_TRACE(row.dump());
        if (row["share_url"].is_null()) {
            EXPECT_TRUE(row["status"].is_null());
            continue;
        }
        const std::string share = row["share_url"];
        ASSERT_TRUE(expected.contains(share));
        EXPECT_EQ(row["status"], expected.at(share));
        EXPECT_TRUE(row["reason"].is_null());
        seen.insert(share);
    }
    EXPECT_EQ(seen.size(), expected.size()) << "every share once";
    const int alive = 6;
    const int asked = services.requests();

    // Each verdict a line of its own, after its row's line; the verdicts now held ask nothing.
    const std::vector<std::string> ndjson =
        lines(runCli(searchOf(engine, withChecks({"--check"}), "ndjson")).out);
    EXPECT_EQ(services.requests(), asked);
    std::map<int, std::size_t> rowLine;
    int verdictLines = 0;
    for (std::size_t at = 0; at < ndjson.size(); ++at) {
        const json line = json::parse(ndjson[at]);
        if (!line.contains("type")) {
            rowLine[line["n"].get<int>()] = at;
        } else if (line["type"] == "check") {
            ++verdictLines;
            const int n = line["n"].get<int>();
            ASSERT_TRUE(rowLine.contains(n)) << "a verdict before its row: " << ndjson[at];
            EXPECT_EQ(line["status"], rows[static_cast<std::size_t>(n - 1)]["status"]);
        }
    }
    EXPECT_EQ(verdictLines, 8); // the rows whose page named their share

    const json aliveOnly =
        json::parse(runCli(searchOf(engine, withChecks({"--alive-only"}))).out)["rows"];
    EXPECT_EQ(static_cast<int>(aliveOnly.size()), alive);
    for (const json& row : aliveOnly)
        EXPECT_EQ(row["status"], "alive");

    // The delimited forms end their header with the check's fields.
    const std::vector<std::string> tsv =
        lines(runCli(searchOf(engine, withChecks({"--check"}), "tsv")).out);
    ASSERT_FALSE(tsv.empty());
    EXPECT_TRUE(tsv[0].ends_with("\tstatus\treason\tshare_name\tsize\tfile_count")) << tsv[0];

    // --recheck asks every service again, held verdicts or not: a request for each of the eight
    // shares at least.
    const int before = services.requests();
    const CliRun again = runCli(searchOf(engine, withChecks({"--recheck"})));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_GE(services.requests() - before, 8);
    EXPECT_EQ(json::parse(again.out)["rows"][0]["status"], rows[0]["status"]);

    // A damaged verdict file is set aside, and said.
    for (const char* suffix : {"-wal", "-shm"})
        std::filesystem::remove(verdictFileIn(cache).string() + suffix);
    std::ofstream(verdictFileIn(cache), std::ios::trunc) << std::string(5000, 'x');
    const CliRun damaged = runCli(searchOf(engine, withChecks({"--check"})));
    ASSERT_EQ(damaged.status, 0) << damaged.err;
    EXPECT_NE(
        damaged.err.find("was damaged: set aside as " + verdictFileIn(cache).string() + ".broken-"),
        std::string::npos)
        << damaged.err;
    std::filesystem::remove_all(cache);
}

// Code page 936 has no Hangul and no emoji: the system's own text (the export file's form)
// shows "?" for them, every other form gives the page's title whole, in both layouts.
TEST(Cli, TitlesKeepEveryCharacterOfThePage) {
    const std::string title = "한국어 제목 🎬 <em>电影</em> 𠀀";
    for (const EngineFailure layout : {EngineFailure::none, EngineFailure::todaysLayout}) {
        SCOPED_TRACE(layout == EngineFailure::none ? "fixed layout" : "today's layout");
        FakeSearchEngine engine({.hitsPerPage = 2, .failure = layout, .hitTitle = title});
        const json rows = json::parse(runCli(searchOf(engine, {"-s", "1"})).out)["rows"];
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0]["title"], "한국어 제목 🎬 电影 𠀀");
        const CliRun csv = runCli(searchOf(engine, {"-s", "1"}, "csv"));
        EXPECT_NE(csv.out.find(",한국어 제목 🎬 电影 𠀀,"), std::string::npos) << csv.out;
        const CliRun text = runCli(searchOf(engine, {"-s", "1"}, "text"));
        EXPECT_NE(text.out.find(utf8ToText("??? ?? ? 电影 ?").bytes()), std::string::npos)
            << text.out;
    }
}

// With --resolve, each row whose page named no target has its redirect address resolved (both
// answer forms), and tells its share from where that leads.
TEST(Cli, ResolveFindsTheShareBehindARedirectAddress) {
    FakeSearchEngine engine({.hitsPerPage = 4, .redirectsHere = true});
    const json unresolved = json::parse(runCli(searchOf(engine, {"-s", "1"})).out)["rows"];
    ASSERT_EQ(unresolved.size(), 4u);
    EXPECT_TRUE(unresolved[0]["kind"].is_null());
    const CliRun run = runCli(searchOf(engine, {"-s", "1", "--resolve", "--resolve-gap", "0"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json rows = json::parse(run.out)["rows"];
    ASSERT_EQ(rows.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]["kind"], "baidu");
        EXPECT_EQ(rows[i]["share_url"], fake::fakeResolvedAddress("pan.baidu.com", i));
        EXPECT_EQ(rows[i]["address"], fake::fakeHitAddress("pan.baidu.com", i, engine.host()));
    }
}

// Rows of one share are one row with --dedupe, whatever their addresses: here the same shares
// found through the service's main and alternate domain.
TEST(Cli, DedupeMergesRowsOfTheSameShare) {
    FakeSearchEngine engine({.hitsPerPage = 3, .failure = EngineFailure::todaysLayout});
    const std::vector<std::string> both{"-s", "1", "--host", "yun.baidu.com"};
    EXPECT_EQ(json::parse(runCli(searchOf(engine, both)).out)["rows"].size(), 6u);
    std::vector<std::string> deduped = both;
    deduped.push_back("--dedupe");
    const json rows = json::parse(runCli(searchOf(engine, deduped)).out)["rows"];
    // Two shares once each; the third hit of each site names no share, and their redirect
    // addresses differ.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[0]["share_url"], rows[1]["share_url"]);
    EXPECT_TRUE(rows[2]["kind"].is_null());
    EXPECT_TRUE(rows[3]["kind"].is_null());
}

TEST(Cli, SitesByNumberCaptionAndHostAndExtraHosts) {
    FakeSearchEngine engine({.hitsPerPage = 1});
    const CliRun run = runCli(
        searchOf(engine, {"-s", "5", "-s", "百度网盘", "-s", "CTDISK.com", "--host", "my.host"}));
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> asked;
    for (const auto& request : engine.requests())
        asked.insert(request.shareHost);
    EXPECT_EQ(asked,
              (std::set<std::string>{"pan.baidu.com", "yunpan.cn", "ctdisk.com", "my.host"}));
    const json document = json::parse(run.out);
    EXPECT_EQ(document["sites"][0]["site"], "360云盘"); // in the order named
    EXPECT_EQ(document["sites"][3]["site"], "my.host");
}

TEST(Cli, PagesAndDedupe) {
    FakeSearchEngine engine({.pages = 4, .hitsPerPage = 3, .hitAddress = "http://same/1"});
    const CliRun limited = runCli(searchOf(engine, {"-s", "1", "--pages", "2"}));
    ASSERT_EQ(limited.status, 0) << limited.err;
    EXPECT_EQ(engine.requestsFor(hostOf(1)).size(), 2u);
    EXPECT_EQ(json::parse(limited.out)["rows"].size(), 6u);
    EXPECT_EQ(json::parse(limited.out)["sites"][0]["end"], "page_cap");

    const CliRun deduped = runCli(searchOf(engine, {"-s", "1", "-s", "5", "--dedupe"}));
    ASSERT_EQ(deduped.status, 0) << deduped.err;
    const json rows = json::parse(deduped.out)["rows"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["n"], 1);
}

// With further pages fetched ahead, the rows and their stretches are those of one page at a
// time: only sooner.
TEST(Cli, ParallelPagingGivesTheSameRows) {
    FakeSearchEngine engine({.pages = 3, .hitsPerPage = 4});
    std::vector<std::string> sites;
    for (int site = 1; site <= 6; ++site) {
        engine.setBehaviour(hostOf(site), {.pages = 2 + site % 3,
                                           .hitsPerPage = 4,
                                           .latency = std::chrono::milliseconds(40 * site)});
        sites.insert(sites.end(), {"-s", std::to_string(site)});
    }
    const auto rowsWith = [&](const std::string& parallel) {
        std::vector<std::string> arguments = sites;
        arguments.insert(arguments.end(), {"-j", parallel});
        const CliRun run = runCli(searchOf(engine, arguments));
        EXPECT_EQ(run.status, 0) << run.err;
        return json::parse(run.out)["rows"];
    };
    // Which site's first page came first is the machine's to say (a loaded one may swap two):
    // each site's rows, in their order, and the numbers 1..N are what must be the same.
    const auto bySite = [](const json& rows) {
        std::map<std::string, std::vector<json>> sites;
        std::set<int> numbers;
        for (json row : rows) {
            numbers.insert(row["n"].get<int>());
            row.erase("n");
            sites[row["site"]].push_back(row);
        }
        EXPECT_EQ(numbers.size(), rows.size());
        EXPECT_EQ(numbers.empty() ? 0 : *numbers.rbegin(), static_cast<int>(rows.size()));
        return sites;
    };
    const json one = rowsWith("1"), eight = rowsWith("8");
    EXPECT_EQ(one.size(), 4u * (3 + 4 + 2 + 3 + 4 + 2));
    EXPECT_EQ(bySite(one), bySite(eight));
}

TEST(Cli, ABrokenPipeEndsQuietly) {
    FakeSearchEngine engine({.pages = 5, .hitsPerPage = 50});
    const CliRun run = runCli(searchOf(engine, {}, "ndjson"), CliOutput::closedEarly);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.out.empty());
    EXPECT_EQ(run.err.find("rror"), std::string::npos) << run.err;
}

TEST(Cli, AnOutputFileIsWrittenWhole) {
    FakeSearchEngine engine({.hitsPerPage = 2});
    const auto folder = std::filesystem::temp_directory_path() / "shareseek-cli-test";
    std::filesystem::create_directories(folder);
    const auto file = folder / "rows.csv";
    const CliRun run = runCli(searchOf(engine, {"-s", "1", "-o", file.native()}, "csv"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    const auto written = readWholeFile(file);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(lines(*written).size(), 3u);
    std::filesystem::remove_all(folder);
}

// Titles come from pages we do not control: on a terminal an escape sequence is shown, not
// obeyed; JSON escapes it as JSON does; into a pipe the bytes stay.
TEST(Cli, ControlCharactersFromAPageNeverReachATerminal) {
    FakeSearchEngine engine({.hitsPerPage = 1, .hitTitle = "evil\x1b]0;owned\x07\x1b[2Jtitle"});
    const CliRun onTerminal = runCli(searchOf(engine, {"-s", "1"}, "tsv"), CliOutput::terminal);
    ASSERT_EQ(onTerminal.status, 0) << onTerminal.err;
    EXPECT_EQ(onTerminal.out.find('\x1b'), std::string::npos) << onTerminal.out;
    EXPECT_NE(onTerminal.out.find("evil^[]0;owned^G^[[2Jtitle"), std::string::npos)
        << onTerminal.out;
    const CliRun textOnTerminal =
        runCli(searchOf(engine, {"-s", "1"}, "text"), CliOutput::terminal);
    EXPECT_EQ(textOnTerminal.out.find('\x1b'), std::string::npos) << textOnTerminal.out;

    const CliRun asJson = runCli(searchOf(engine, {"-s", "1"}, "json"), CliOutput::terminal);
    EXPECT_NE(asJson.out.find("evil\\u001b]0;owned\\u0007\\u001b[2Jtitle"), std::string::npos)
        << asJson.out;
    const CliRun intoPipe = runCli(searchOf(engine, {"-s", "1"}, "tsv"));
    EXPECT_NE(intoPipe.out.find("evil\x1b]0;owned\x07\x1b[2Jtitle"), std::string::npos);
}

// On a terminal every form is UTF-8 with control characters shown. "€" is a byte of its own
// in code page 936 (0x80), so the escape character after it must not pass as its second
// byte; "聸" is 0xC2 0x9B in code page 936, which a UTF-8 terminal would read as a control.
TEST(Cli, EveryFormOnATerminalIsUtf8WithControlsShown) {
    FakeSearchEngine engine({.hitsPerPage = 1, .hitTitle = "€\x1b[31mred€ 聸\x7F"});
    for (const std::string format : {"text", "tsv", "csv", "json", "ndjson"}) {
        SCOPED_TRACE(format);
        const CliRun run = runCli(searchOf(engine, {"-s", "1"}, format), CliOutput::terminal);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find('\x7F'), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("\xC2\x9B"), std::string::npos) << "a C1 control: " << run.out;
        const bool json = format.find("json") != std::string::npos;
        EXPECT_NE(run.out.find(json ? "€\\u001b[31mred€ 聸\\u007f" : "€^[[31mred€ 聸^?"),
                  std::string::npos)
            << run.out;
    }
    // Into a pipe the text form stays the export file's bytes.
    const CliRun intoPipe = runCli(searchOf(engine, {"-s", "1"}, "text"));
    EXPECT_NE(intoPipe.out.find("\x80\x1b[31mred\x80 \xC2\x9B\x7F"), std::string::npos);
}

TEST(CliText, ShowsControlCharacters) {
    EXPECT_EQ(cli::visibleUtf8("a\x1b[1mb\x7F\t\xC2\x9B"
                               "c中€"),
              "a^[[1mb^?^I<U+009B>c中€");
    EXPECT_EQ(csvField("plain"), "plain");
    EXPECT_EQ(csvField("a,b"), "\"a,b\"");
    EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvField("two\r\nlines"), "\"two\r\nlines\"");
}

} // namespace
} // namespace shareseek
