// When a service is asked: never closer together than the pace's gap (a check's second request
// too), and again whenever what is remembered is no word of the service.
#include "checks/link_checker.h"

#include "fake_engine/fake_share_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace shareseek {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

ShareLink shareOf(const std::string& link, const std::string& code = "") {
    ShareLink share = *recogniseShareLink(link);
    share.code = code;
    return share;
}

// Three quark checks (a token, then the files: six requests) two at a time: any two requests
// to the service start at least the gap apart. A baidu check (its code tried, then its list)
// meanwhile keeps its own gap and is not held up by quark's.
TEST(Pace, EveryRequestToAServiceKeepsTheGap) {
    fake::FakeShareServices services;
    constexpr auto gap = 150ms;
    LinkChecker checker(nullptr, {.inFlight = 2, .gap = gap}, {.connectTimeout = 2000ms},
                        services.origins());
    std::vector<std::thread> threads;
    std::vector<CheckVerdict> verdicts(4);
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&, i] {
            verdicts[static_cast<std::size_t>(i)] = checker.check(
                shareOf("https://pan.quark.cn/s/Fk00000" + std::to_string(1 + 4 * i)));
        });
    threads.emplace_back(
        [&] { verdicts[3] = checker.check(shareOf("https://pan.baidu.com/s/1Fk000003", "c002")); });
    for (std::thread& thread : threads)
        thread.join();
    for (const CheckVerdict& verdict : verdicts)
        EXPECT_EQ(verdict.verdict, Verdict::alive) << verdict.reason;

    std::map<std::string, std::vector<Clock::time_point>> starts;
    for (const auto& start : services.starts())
        starts[start.service].push_back(start.at);
    ASSERT_EQ(starts["quark"].size(), 6u);
    ASSERT_EQ(starts["baidu"].size(), 2u);
    // Measured where the requests arrive: a little of the client's spacing may be lost on the
    // way, never a gap's worth.
    constexpr auto slack = 25ms;
    for (const auto& [service, times] : starts) {
        std::vector<Clock::time_point> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 1; i < sorted.size(); ++i)
            EXPECT_GE(sorted[i] - sorted[i - 1], gap - slack) << service << " request " << i;
    }
    EXPECT_LT(starts["baidu"].back(), starts["quark"].back()) << "baidu waited for quark";
}

// A failure on the way is given but not remembered: the next check asks the service. A
// verdict the service gave is remembered, unless the caller wants the service asked again.
TEST(Remembering, OnlyWhatTheServiceSaid) {
    fake::FakeShareServices services;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("shareseek-asking-" + std::to_string(::getpid()));
    std::filesystem::remove(file);
    {
        VerdictStore store(file);
        const ShareLink share = shareOf("https://pan.quark.cn/s/Fk000001");
        LinkChecker unreachable(&store, {.gap = 0ms}, {.connectTimeout = 2000ms},
                                {{ShareKind::quark, "http://127.0.0.1:9"}});
        EXPECT_EQ(unreachable.check(share).reason.rfind("网络错误：", 0), 0u);

        LinkChecker checker(&store, {.gap = 0ms}, {.connectTimeout = 2000ms}, services.origins());
        EXPECT_EQ(checker.check(share).verdict, Verdict::alive) << "the failure was not kept";
        EXPECT_EQ(services.requests(), 2);
        EXPECT_EQ(checker.check(share).verdict, Verdict::alive);
        EXPECT_EQ(services.requests(), 2) << "a verdict the service gave holds";
        EXPECT_EQ(checker.check(share, true).verdict, Verdict::alive);
        EXPECT_EQ(services.requests(), 4) << "asked again";
    }
    std::filesystem::remove(file);
    for (const char* suffix : {"-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
}

} // namespace
} // namespace shareseek
