#include "checks/check_queue.h"
#include "checks/link_checker.h"

#include "fake_engine/fake_share_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace shareseek {
namespace {

using namespace std::chrono_literals;
using fake::ShareState;

// A link of each kind, as its service writes it, to a share of the given id.
std::string linkOf(ShareKind kind, const std::string& id) {
    switch (kind) {
    case ShareKind::baidu:
        return "https://pan.baidu.com/s/1" + id;
    case ShareKind::aliyun:
        return "https://www.alipan.com/s/" + id;
    case ShareKind::quark:
        return "https://pan.quark.cn/s/" + id;
    case ShareKind::tianyi:
        return "https://cloud.189.cn/t/" + id;
    case ShareKind::pan123:
        return "https://www.123pan.com/s/" + id;
    case ShareKind::lanzou:
        return "https://www.lanzoui.com/" + id;
    case ShareKind::pan115:
        return "https://115.com/s/" + id;
    case ShareKind::xunlei:
        return "https://pan.xunlei.com/s/" + id;
    case ShareKind::uc:
        return "https://drive.uc.cn/s/" + id;
    case ShareKind::caiyun:
        return "https://caiyun.139.com/w/i/" + id;
    }
    return {};
}

// What each service's settled answers come to, written out: alive, dead, needs a code ('?' for
// unknown). Its public description names no sign of a live lanzou or UC share, nor of a dead
// caiyun one; xunlei is not checked.
struct Settled {
    ShareKind kind;
    const char* verdicts;
};
constexpr Settled settled[] = {
    {ShareKind::baidu, "adn"},  {ShareKind::aliyun, "adn"}, {ShareKind::quark, "adn"},
    {ShareKind::tianyi, "adn"}, {ShareKind::pan123, "adn"}, {ShareKind::lanzou, "?dn"},
    {ShareKind::pan115, "adn"}, {ShareKind::xunlei, "???"}, {ShareKind::uc, "?dn"},
    {ShareKind::caiyun, "a?n"},
};

Verdict expected(ShareKind kind, ShareState state) {
    const int at = state == ShareState::alive ? 0 : state == ShareState::dead ? 1 : 2;
    if (state != ShareState::alive && state != ShareState::dead && state != ShareState::needsCode)
        return Verdict::unknown;
    for (const Settled& s : settled)
        if (s.kind == kind)
            switch (s.verdicts[at]) {
            case 'a':
                return Verdict::alive;
            case 'd':
                return Verdict::dead;
            case 'n':
                return Verdict::needsCode;
            }
    return Verdict::unknown;
}

struct StateCase {
    const char* id;
    ShareState state;
};
const StateCase states[] = {
    {"Fk000001", ShareState::alive},         {"Fk000002", ShareState::dead},
    {"Fk000003", ShareState::needsCode},     {"Limit0001", ShareState::rateLimited},
    {"Verify001", ShareState::verification}, {"Slow00001", ShareState::slow},
    {"Endless01", ShareState::endless},      {"Huge00001", ShareState::huge},
    {"Junk00001", ShareState::malformed},    {"Html00001", ShareState::htmlForJson},
    {"Down00001", ShareState::serverDown},
};

// Every service asked over loopback for every kind of answer: settled answers give their
// verdicts; hostile ones (slow, endless, huge, malformed, HTML for JSON, 429, a move to a
// verification page) give unknown with a reason, within the exchange's bounds.
TEST(FakeServices, EveryServiceGivesEachAnswerItsVerdict) {
    fake::FakeShareServices services;
    const HttpLimits limits{
        .connectTimeout = 2000ms, .stallTimeout = 1s, .totalTimeout = 2s, .maxBodyBytes = 1 << 20};
    struct Asked {
        ShareKind kind;
        StateCase state;
        CheckVerdict verdict;
        std::chrono::steady_clock::duration took{};
    };
    std::vector<Asked> asked;
    for (const ShareService& service : shareServices())
        for (const StateCase& c : states)
            asked.push_back({service.kind, c, {}});
    // Each on a thread of its own (the hostile ones take the exchange's whole bound), with a
    // checker each, so that one service's pause after a refusal leaves the next case alone.
    std::vector<std::thread> threads;
    for (Asked& a : asked)
        threads.emplace_back([&a, &services, limits] {
            const std::optional<ShareLink> share = recogniseShareLink(linkOf(a.kind, a.state.id));
            if (!share)
                return;
            LinkChecker checker(nullptr, {.gap = 0ms}, limits, services.origins());
            const auto start = std::chrono::steady_clock::now();
            a.verdict = checker.check(*share);
            a.took = std::chrono::steady_clock::now() - start;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(services.refused(), 0) << "every request of its service's form";
    for (const Asked& a : asked) {
        SCOPED_TRACE(std::string(shareService(a.kind).name) + " " + a.state.id);
        ASSERT_EQ(fake::fakeShareState(a.state.id), a.state.state);
        ASSERT_TRUE(recogniseShareLink(linkOf(a.kind, a.state.id)).has_value());
        EXPECT_EQ(a.verdict.verdict, expected(a.kind, a.state.state)) << a.verdict.reason;
        if (a.verdict.verdict == Verdict::unknown)
            EXPECT_FALSE(a.verdict.reason.empty());
        else
            EXPECT_EQ(a.verdict.reason, "");
        EXPECT_LT(a.took, 6s) << "within the exchange's bounds";
        if (a.state.state == ShareState::rateLimited && a.kind != ShareKind::xunlei) {
            EXPECT_EQ(a.verdict.reason, "请求过于频繁");
        }
        if (a.state.state == ShareState::verification && a.kind == ShareKind::baidu) {
            EXPECT_EQ(a.verdict.reason, "要求安全验证");
        }
    }
}

// The queue asks each service at its own pace, and one slow service holds no other up; a
// drop forgets the links still waiting.
TEST(CheckQueue, EachServiceAtItsOwnPaceAndADropForgetsTheRest) {
    fake::FakeShareServices services;
    auto checker = std::make_shared<LinkChecker>(
        nullptr, CheckPace{.inFlight = 2, .gap = 0ms},
        HttpLimits{.connectTimeout = 2000ms, .totalTimeout = 6s}, services.origins());
    CheckQueue queue(checker, 2);
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> done;
    const auto record = [&](std::string name) {
        return [&, name](const CheckVerdict&) {
            std::lock_guard lock(mutex);
            done.push_back(name);
            changed.notify_all();
        };
    };
    // Two endless baidu answers hold both of its places until the exchange's bound of 6 seconds
    // ends them; aliyun's answer comes meanwhile.
    queue.check(*recogniseShareLink(linkOf(ShareKind::baidu, "Endless01")), record("slow1"));
    queue.check(*recogniseShareLink(linkOf(ShareKind::baidu, "Endless02")), record("slow2"));
    queue.check(*recogniseShareLink(linkOf(ShareKind::baidu, "Fk000001")), record("waiting"));
    queue.check(*recogniseShareLink(linkOf(ShareKind::aliyun, "Fk000001")), record("aliyun"));
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return !done.empty(); }));
        EXPECT_EQ(done, std::vector<std::string>{"aliyun"});
    }
    EXPECT_EQ(queue.pending(), 3);
    queue.dropWaiting();
    EXPECT_EQ(queue.pending(), 0);
    // A link asked after the drop waits for the endless ones' places: once it is answered, they
    // have ended, and nothing of what was dropped was handed out or even asked.
    queue.check(*recogniseShareLink(linkOf(ShareKind::baidu, "Fk000005")), record("after"));
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 20s, [&] { return done.size() == 2; }));
    EXPECT_EQ(done, (std::vector<std::string>{"aliyun", "after"}));
    EXPECT_EQ(services.requests(), 4);
}

} // namespace
} // namespace shareseek
