#include "shares/redirect_resolver.h"

#include "fake_engine/fake_search_engine.h"
#include "fake_engine/socks5_proxy.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

using namespace std::chrono_literals;

TEST(RedirectPages, NameTheirTargetInEitherForm) {
    struct Case {
        const char* name;
        std::string page;
        std::optional<std::string> target;
    };
    const Case cases[] = {
        {"the script", "<script>window.location.replace(\"https://pan.quark.cn/s/ab12\")</script>",
         "https://pan.quark.cn/s/ab12"},
        {"the meta refresh alone",
         "<noscript><META http-equiv=\"refresh\" "
         "content=\"0;URL='http://a.example/x'\"></noscript>",
         "http://a.example/x"},
        {"a target that is no web address",
         "<script>window.location.replace(\"javascript:alert(1)\")</script>", std::nullopt},
        {"no target", "<html><body>nothing</body></html>", std::nullopt},
        {"an unclosed quote", "<script>window.location.replace(\"https://x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(redirectPageTarget(c.page), c.target);
    }
}

// The fake engine answers its redirect addresses as the real one does: a move for odd hits, a
// page that sends the browser on for even ones, a move to verification for "verify".
TEST(RedirectResolver, ResolvesBothFormsOnceAndPausesAfterVerification) {
    fake::FakeSearchEngine engine;
    RedirectResolver resolver({.gap = 0ms, .pauseAfterVerification = 1h}, {}, {"/static/captcha/"});
    for (const int hit : {0, 1}) {
        SCOPED_TRACE(hit);
        const Resolution resolution =
            resolver.resolve(fake::fakeHitAddress("pan.quark.cn", hit, engine.host()));
        EXPECT_EQ(resolution.target, fake::fakeResolvedAddress("pan.quark.cn", hit));
        EXPECT_FALSE(resolution.verification);
    }
    EXPECT_EQ(resolver.requests(), 2);
    resolver.resolve(fake::fakeHitAddress("pan.quark.cn", 0, engine.host()));
    EXPECT_EQ(resolver.requests(), 2) << "an answer kept is not asked again";

    const Resolution refused = resolver.resolve(fake::fakeHitAddress("verify", 0, engine.host()));
    EXPECT_TRUE(refused.verification);
    EXPECT_FALSE(refused.target);
    const Resolution paused =
        resolver.resolve(fake::fakeHitAddress("pan.quark.cn", 4, engine.host()));
    EXPECT_TRUE(paused.verification);
    EXPECT_NE(paused.reason.find("暂停"), std::string::npos);
    EXPECT_EQ(resolver.requests(), 3) << "nothing is asked while paused";
}

TEST(RedirectResolver, AFailedRequestIsSaidAndAskedAgainLater) {
    RedirectResolver resolver({.gap = 0ms}, {.connectTimeout = 2000ms}, {});
    const Resolution failed = resolver.resolve("http://127.0.0.1:9/link?url=x");
    EXPECT_FALSE(failed.target);
    EXPECT_NE(failed.reason.find("网络错误"), std::string::npos) << failed.reason;
    resolver.resolve("http://127.0.0.1:9/link?url=x");
    EXPECT_EQ(resolver.requests(), 2);
}

// A proxy set later carries the requests from then on: the engine's host is a name only the
// proxy knows, so the address resolves through it alone.
TEST(RedirectResolver, AProxySetLaterCarriesTheRequests) {
    fake::FakeSearchEngine engine;
    fake::Socks5Proxy proxy;
    RedirectResolver resolver({.gap = 0ms}, {.connectTimeout = 2000ms}, {});
    std::string viaName = fake::fakeHitAddress("pan.quark.cn", 1, engine.host());
    viaName.replace(viaName.find("127.0.0.1"), 9, "engine.test");
    resolver.setProxy(proxy.address());
    EXPECT_EQ(resolver.resolve(viaName).target, fake::fakeResolvedAddress("pan.quark.cn", 1));
    EXPECT_EQ(proxy.carried().size(), 1u);
}

// The gap is a floor: no two of the resolver's requests start closer together than it, however
// fast the engine answers. Seen from the engine, which reads a request a little after it was
// sent: the first waits for its connection to be made (long under a thread checker), so the
// gaps are measured from the second on, and some milliseconds are the network's, not the pace's.
TEST(RedirectResolver, RequestsAreNeverCloserThanTheGap) {
    fake::FakeSearchEngine engine;
    constexpr auto gap = 150ms;
    RedirectResolver resolver({.gap = gap}, {}, {"/static/captcha/"});
    for (const int hit : {0, 1, 2, 3, 4})
        EXPECT_TRUE(
            resolver.resolve(fake::fakeHitAddress("pan.quark.cn", hit, engine.host())).target);
    const std::vector<fake::EngineRequest> requests = engine.requests();
    ASSERT_EQ(requests.size(), 5u);
    for (std::size_t i = 2; i < requests.size(); ++i)
        EXPECT_GE(requests[i].at - requests[i - 1].at, gap - 25ms) << "request " << i;
}

} // namespace
} // namespace shareseek
