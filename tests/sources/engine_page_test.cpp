#include "sources/engine_page.h"

#include "fake_engine/fake_pages.h"
#include "fake_engine/fake_profile_engine.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

using fake::ProfilePages;

class Profiles : public ::testing::TestWithParam<std::string_view> {
protected:
    const EngineProfile& engine() const { return *engineNamed(GetParam()); }
};

// Each engine's page, in its layout: every hit's title (tags removed, references decoded,
// white space made one), its address, its real target (an attribute, or Bing's encoded one),
// its snippet, and the next-page link on all but the last page.
TEST_P(Profiles, ReadEachHitOfItsLayout) {
    const ProfilePages shape{.pages = 2, .hitsPerPage = 4};
    for (int pageIndex = 0; pageIndex < 2; ++pageIndex) {
        SCOPED_TRACE(pageIndex);
        const EnginePage read = readEnginePage(
            engine(), fake::renderEnginePage(engine(), "pan.quark.cn", "电影", pageIndex, shape),
            "https://" + std::string(engine().host) + "/");
        EXPECT_FALSE(read.verification.has_value());
        ASSERT_EQ(read.hits.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const EngineHit& hit = read.hits[static_cast<std::size_t>(i)];
            const int number = pageIndex * 4 + i;
            EXPECT_EQ(hit.title, fake::fakeEngineTitle(engine(), "pan.quark.cn", "电影", number));
            EXPECT_EQ(hit.target, fake::fakeEngineTarget(engine(), "pan.quark.cn", number));
            EXPECT_FALSE(hit.address.empty());
            EXPECT_NE(hit.address, hit.target);
            EXPECT_EQ(hit.snippet, "提取码：e" + std::to_string(number + 1));
        }
        EXPECT_EQ(read.nextPage, pageIndex == 0);
    }
}

// Its verification answer gives no hits and says so; so does a move to where it verifies.
TEST_P(Profiles, ItsVerificationAnswerGivesNoHits) {
    const EnginePage read = readEnginePage(engine(), fake::renderEngineVerification(engine()),
                                           "https://" + std::string(engine().host) + "/");
    EXPECT_TRUE(read.verification.has_value());
    EXPECT_TRUE(read.hits.empty());
}

// Broken and hostile markup: never a crash, never a hit without an address, nothing read
// past the page.
TEST_P(Profiles, BrokenPagesAreReadLeniently) {
    const std::string whole =
        fake::renderEnginePage(engine(), "pan.quark.cn", "x", 0, {.pages = 1, .hitsPerPage = 3});
    const std::string cases[] = {
        "",
        "<",
        "<html><body><h3><a href=",
        whole.substr(0, whole.size() / 2), // cut in the middle of a hit
        std::string(100000, '<'),
        "<div class=\"c-container\"><h3><a>no href</a></h3></div>",
        std::string("<h3><a href=\"x\">\0</a></h3>", 25),
    };
    for (const std::string& page : cases) {
        const EnginePage read = readEnginePage(engine(), page, "");
        for (const EngineHit& hit : read.hits)
            EXPECT_FALSE(hit.address.empty());
    }
    const EnginePage half = readEnginePage(engine(), cases[3], "");
    EXPECT_LE(half.hits.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Engines, Profiles, ::testing::Values("baidu", "bing", "sogou", "so360"),
                         [](const auto& info) { return std::string(info.param); });

// The system engine's profile reads its fake's pages of today's layout (other bytes than the
// profile fake's): every hit, its real address where the block names one, the next page.
TEST(Profiles, TheSystemEnginesProfileReadsItsFakesTodaysPages) {
    const fake::PageContent content{
        .shareHost = "pan.baidu.com", .keyword = "电影", .hits = 12, .nextPage = true};
    const EnginePage read =
        readEnginePage(*engineNamed("baidu"), fake::renderTodaysPage(content), "");
    ASSERT_EQ(read.hits.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const EngineHit& hit = read.hits[static_cast<std::size_t>(i)];
        EXPECT_EQ(hit.title, fake::fakeTodaysTitle("pan.baidu.com", "电影", i));
        EXPECT_EQ(hit.address, fake::fakeHitAddress("pan.baidu.com", i));
        EXPECT_EQ(hit.target, fake::fakeRealAddress("pan.baidu.com", i).value_or(""));
    }
    EXPECT_TRUE(read.nextPage);
}

TEST(Profiles, VerificationByWhereTheAnswerWasMoved) {
    const struct {
        const char* engine;
        const char* finalAddress;
        bool verification;
    } cases[] = {
        {"baidu", "https://wappass.baidu.com/static/captcha/tuxing.html?x=1", true},
        {"baidu", "http://127.0.0.1:80/static/captcha/index.html", true},
        {"baidu", "https://www.baidu.com/s?wd=x", false},
        {"sogou", "https://www.sogou.com/antispider/?from=%2Fweb", true},
        {"sogou", "https://www.sogou.com/web?query=x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finalAddress);
        EXPECT_EQ(
            readEnginePage(*engineNamed(c.engine), "<html><title>x</title></html>", c.finalAddress)
                .verification.has_value(),
            c.verification);
    }
}

TEST(Profiles, BingsEncodedTarget) {
    const struct {
        const char* href;
        std::optional<std::string> target;
    } cases[] = {
        {"https://www.bing.com/ck/a?!&&p=1&u=a1aHR0cHM6Ly9wYW4uYmFpZHUuY29tL3MvMXh5eg&ntb=1",
         "https://pan.baidu.com/s/1xyz"},
        {"https://www.bing.com/ck/a?u=a1aHR0cDovL2EuYi8_cT0x", "http://a.b/?q=1"},
        {"https://www.bing.com/ck/a?p=1&u=a1!!!&ntb=1", std::nullopt},       // not base64
        {"https://www.bing.com/ck/a?p=1&u=a1amF2YXNjcmlwdDo", std::nullopt}, // "javascript:"
        {"https://www.bing.com/ck/a?p=1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bingLinkTarget(c.href), c.target) << c.href;
}

TEST(Profiles, AddressesOfEachEngine) {
    EXPECT_EQ(engineResultsAddress(*engineNamed("bing"), "cn.bing.com", "pan.baidu.com", "电影", 2),
              "https://cn.bing.com/search?q=site%3Apan.baidu.com%20%E7%94%B5%E5%BD%B1&first=61"
              "&count=30");
    EXPECT_EQ(engineResultsAddress(*engineNamed("sogou"), "127.0.0.1:81", "a.b", "x y", 0),
              "http://127.0.0.1:81/web?query=site%3Aa.b%20x%20y&page=1&ie=utf8");
    EXPECT_EQ(engineResultsAddress(*engineNamed("so360"), "www.so.com", "a.b", "&", 1),
              "https://www.so.com/s?q=site%3Aa.b%20%26&pn=2");
}

} // namespace
} // namespace shareseek

namespace shareseek {
namespace {

// A page of 160,000 hits gives no more than a page's bound of them.
TEST(Profiles, AHostilePageOfHitsIsBounded) {
    std::string page = "<html><body>";
    for (int i = 0; i < 160000; ++i)
        page += "<h3><a href=\"https://pan.quark.cn/s/h" + std::to_string(i) + "\">x</a></h3>";
    page += "</body></html>";
    const EnginePage read = readEnginePage(*engineNamed("baidu"), page, "");
    EXPECT_EQ(read.hits.size(), maxHitsPerPage);
}

} // namespace
} // namespace shareseek
