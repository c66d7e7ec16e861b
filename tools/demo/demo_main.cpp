// The program as it is, with its search host and forum host pointed at servers of its own on
// loopback, so that searches, paging, filtering, export and link checks can be seen without
// internet.
#include "fake_engine/fake_channels.h"
#include "fake_engine/fake_profile_engine.h"
#include "fake_engine/fake_search_engine.h"
#include "fake_engine/fake_share_services.h"
#include "fake_engine/loopback_server.h"
#include "text/codepage.h"
#include "ui/qt/program.h"

#include <chrono>
#include <map>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
    using namespace shareseek;
    using namespace std::chrono_literals;
    fake::FakeSearchEngine engine({.pages = 3, .hitsPerPage = 20, .latency = 80ms}, 16 * 1024);
    // A few sites answer as today's engine does: pages in today's layout (whose hits name the
    // share they point to), a verification page, a server error.
    // Its snippets begin with the date the engine printed, as real ones often do: 排序 → 最新.
    engine.setBehaviour("pan.baidu.com",
                        {.pages = 3,
                         .hitsPerPage = 20,
                         .latency = 80ms,
                         .failure = fake::EngineFailure::todaysLayout,
                         .hitSnippets = {"3天前 movie 合集 下载 提取码：a1b2",
                                         "2024年11月2日 movie 1080p 提取码：c3d4",
                                         "movie 全集 下载", "昨天 movie 国语 提取码：e5f6",
                                         "2021年6月18日 movie 蓝光", "12小时前 movie 中字"}});
    engine.setBehaviour("yunpan.cn", {.pages = 3,
                                      .hitsPerPage = 20,
                                      .latency = 80ms,
                                      .failure = fake::EngineFailure::todaysLayout});
    engine.setBehaviour("ctdisk.com",
                        {.latency = 80ms, .failure = fake::EngineFailure::verification});
    engine.setBehaviour("115.com", {.latency = 80ms, .failure = fake::EngineFailure::errorPage});
    // The forum: the update page says this is the latest version.
    const std::string updatePage = literal(u8"<html><body>最新版本→1←完毕！</body></html>").bytes();
    fake::LoopbackServer forum([&](fake::Connection& connection) {
        if (connection.readRequest())
            connection.send(fake::httpResponse(updatePage, "Content-Type: text/html\r\n"));
    });
    // The share services answer the checks of the "状态" column, each live share with its files
    // in its service's own form (defaultFakeContent: folders, a single file, three hundred
    // files, names hard to show), so that what a share holds is seen too.
    const fake::FakeShareServices shares;
    // The other engines of the "搜索引擎" menu, each in its own layout: with 要求验证时改用其他引擎
    // ticked, 城通网盘's search goes on with the next engine.
    std::map<std::string, std::string> engineHosts;
    std::vector<std::unique_ptr<fake::FakeProfileEngine>> engines;
    for (const EngineProfile& profile : engineProfiles()) {
        if (profile.name == "baidu")
            continue;
        engines.push_back(std::make_unique<fake::FakeProfileEngine>(
            profile, fake::ProfilePages{.pages = 2, .hitsPerPage = 10}));
        engineHosts[std::string(profile.name)] = engines.back()->host();
    }
    // Public channels' preview pages, for 频道 → 搜索频道.
    const fake::FakeChannels channels({.pages = 2, .messagesPerPage = 3});
    const int exitCode = runProgram(argc, argv,
                                    {.searchHost = engine.host(),
                                     .forumHost = forum.hostAndPort(),
                                     .checkOrigins = shares.origins(),
                                     .engineHosts = engineHosts,
                                     .channelHost = channels.host()});
    endProcess(exitCode);
}
