#include "server_fixture.h"

#include "fake_engine/fake_search_engine.h"
#include "fake_engine/fake_share_services.h"
#include "shares/share_services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace shareseek {
namespace {

using fake::EngineFailure;
using fake::FakeSearchEngine;
using testing::RunningServer;
using testing::serverOf;

constexpr const char* chromium = "/usr/bin/chromium";

// What headless Chromium made of `address` once its scripts had run (and a picture of it,
// when `screenshot` names a file).
std::string renderedPage(const std::string& address, const std::string& screenshot = "") {
    std::string command = std::string("timeout 90 ") + chromium +
                          " --headless --no-sandbox --disable-gpu --no-proxy-server"
                          " --hide-scrollbars --virtual-time-budget=20000 --window-size=412,915 ";
    command += screenshot.empty() ? "--dump-dom" : "--screenshot=" + screenshot;
    command += " '" + address + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The page at /?q= searches at once in a real browser: the rows grouped by service with their
// codes, and each share's status as its check comes back.
TEST(ServerPage, ABrowserShowsTheRowsByServiceWithCodesAndStatuses) {
    if (!std::filesystem::exists(chromium))
        GTEST_SKIP() << "no Chromium here (scripts/packages.sh installs it)";
    FakeSearchEngine engine({.hitsPerPage = 4, .failure = EngineFailure::todaysLayout});
    fake::FakeShareServices services;
    std::vector<std::string> arguments = serverOf(engine.host(), {"--check-gap", "0"});
    for (const auto& [kind, origin] : services.origins())
        arguments.insert(arguments.end(),
                         {"--check-origin", std::string(shareService(kind).name) + "=" + origin});
    RunningServer server(arguments);
    const std::string address =
        "http://127.0.0.1:" + std::to_string(server.port()) + "/?q=%E7%94%B5%E5%BD%B1";

    const std::string page = renderedPage(address);
    ASSERT_NE(page.find("资源数：8"), std::string::npos) << page;
    EXPECT_EQ(count(page, "class=\"row\""), 8);
    for (const char* group : {"百度网盘（3）", "夸克网盘（3）", "其他（2）"})
        EXPECT_NE(page.find(group), std::string::npos) << group;
    EXPECT_NE(page.find("提取码 c000"), std::string::npos);
    // Every share was asked of its service and its word shown; the engine's own addresses not.
    const int shown = count(page, "class=\"status ok\"") + count(page, "class=\"status bad\"") +
                      count(page, "class=\"status locked\"");
    EXPECT_EQ(shown, 6) << page;
    EXPECT_GT(services.requests(), 0);
    EXPECT_NE(page.find(">有效<"), std::string::npos);

    if (const char* folder = std::getenv("SHARESEEK_SCREENSHOTS")) {
        const std::string picture = std::string(folder) + "/server-page.png";
        renderedPage(address, picture);
        EXPECT_TRUE(std::filesystem::exists(picture));
    }
}

} // namespace
} // namespace shareseek
