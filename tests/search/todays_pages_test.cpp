/*
 * Checks how result pages are read and reported. readTodaysLayout takes each results heading's
 * first link as a hit, along with its block's real address and abstract, and
 * decodeCharacterReferences turns HTML references into characters. verificationTitle tells a
 * verification page from a results page, and outcomeText, outcomeSummary and
 * emptySearchExplanation put per-site outcomes in the user's words. Pages come either as literal
 * HTML or from the fake engine, and the fixed pattern read by readHits and extractHits is checked
 * not to overlap with the heading reader.
 */
#include "search/outcome_text.h"
#include "search/page_extraction.h"
#include "search/todays_layout.h"
#include "search/verification_page.h"
#include "text/character_references.h"

#include "fake_engine/fake_search_engine.h"
#include "support/text_printing.h"
#include "text/codepage.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

using namespace std::chrono_literals;
using testing::L;
using testing::T;

// Keeps only each hit's title and address, so cases can be compared as plain pairs.
std::vector<std::pair<Text, Text>> titlesAndAddresses(const std::vector<Hit>& hits) {
    std::vector<std::pair<Text, Text>> out;
    for (const Hit& hit : hits)
        out.emplace_back(hit.title, hit.address);
    return out;
}

TEST(TodaysLayout, EachHeadingsFirstLinkIsAHit) {
    struct Case {
        const char* name;
        std::string html; // UTF-8
        std::vector<std::pair<Text, Text>> hits;
    };
    // Titles lose their tags and have white space folded to single spaces, as the first case's
    // emphasized word and newlines show; only h3 headings count, so h30 and header are skipped.
    const Case cases[] = {
        {"attributes in another order, white space inside",
         "<h3 class=\"t\">\n <a target=\"_blank\"\n   href=\"http://l/1\" data-x='>'>  "
         "<em>电影</em>\n\t "
         "资源  </a></h3>",
         {{L(u8"电影 资源"), T("http://l/1")}}},
        {"single quotes and capitals",
         "<H3><A HREF='http://l/2'>b</A></H3>",
         {{T("b"), T("http://l/2")}}},
        {"a bare value",
         "<h3><a class=x href=http://l/3 target=_blank>c</a></h3>",
         {{T("c"), T("http://l/3")}}},
        // The address a browser opens: "&amp;" in an href stands for "&".
        {"references decoded in the title and the address",
         "<h3><a href=\"http://l/4?a=1&amp;b=2\">x &amp; y &lt;z&gt; &#20013;&#x6587; "
         "&quot;q&quot;</a></h3>",
         {{L(u8"x & y <z> 中文 \"q\""), T("http://l/4?a=1&b=2")}}},
        {"references that are white space are folded too",
         "<h3><a href=\"u\">&#10; a&#9;&#13;&#10;b&nbsp; </a></h3>",
         {{T("a b"), T("u")}}},
        {"only the first link of a heading",
         "<h3><a href=\"http://l/5\">first</a><a href=\"http://l/6\">second</a></h3>",
         {{T("first"), T("http://l/5")}}},
        {"no link, no href, no heading",
         "<h3>plain</h3><h3><a name=\"n\">x</a></h3><h30><a href=\"u\">y</a></h30>"
         "<header><a href=\"v\">z</a></header>",
         {}},
        {"headings in page order",
         "<div><h3><a href=\"1\">a</a></h3><p><a href=\"no\">n</a></p><h3 id=\"2\"><a "
         "href=\"2\">b</a></h3></div>",
         {{T("a"), T("1")}, {T("b"), T("2")}}},
        {"a heading cut off at the end of the page",
         "<h3><a href=\"http://l/7\">cut",
         {{T("cut"), T("http://l/7")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(titlesAndAddresses(readTodaysLayout(c.html)), c.hits);
    }
}

TEST(TodaysLayout, CharacterReferences) {
    struct Case {
        const char* html;
        const char* text;
    };
    // A reference that is unknown, lacks its semicolon, is empty, or names zero, a surrogate or a
    // code point past the Unicode range is kept as written, as is U+1F600; &#63; shows a plain
    // decimal reference decoding.
    const Case cases[] = {
        {"&amp;&lt;&gt;&quot;&apos;&nbsp;", "&<>\"' "},
        {"&#20013;&#x4e2d;&#X4E2D;", "中中中"},
        {"&bogus; &amp &#; &#0; &#xD800; &#x110000; & alone",
         "&bogus; &amp &#; &#0; &#xD800; &#x110000; & alone"},
        {"&#x1F600; has no form here", "&#x1F600; has no form here"},
        {"&#63;", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(decodeCharacterReferences(utf8ToText(c.html)), utf8ToText(c.text));
    }
}

// Beside each hit: the real address its block names ("mu") and its abstract. A block without
// "mu" takes none from the block before it.
TEST(TodaysLayout, EachHitKeepsItsRealAddressAndAbstract) {
    // Three blocks: the first has mu and an abstract with an emphasized code, the second has
    // neither, and the third puts mu before class on another line in single quotes.
    const std::string page(
        "<div class=\"c-container\" mu=\"https://pan.quark.cn/s/abc1\"><h3><a href=\"r1\">a</a>"
        "</h3><div class=\"c-abstract\">提取码：<em>Qk8z</em>\n 好</div></div>"
        "<div class=\"c-container\"><h3><a href=\"r2\">b</a></h3><p>none</p></div>"
        "<div\nmu='http://x/2' class=\"c-container\"><h3><a href=\"r3\">c</a></h3></div>");
    const std::vector<Hit> hits = readTodaysLayout(page);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].realAddress, T("https://pan.quark.cn/s/abc1"));
    EXPECT_EQ(hits[0].snippet, L(u8"提取码：Qk8z 好"));
    // The second block has no mu, so its address stays empty instead of taking the first block's;
    // its paragraph is not an abstract, so its snippet is empty too.
    EXPECT_EQ(hits[1].realAddress, Text());
    EXPECT_EQ(hits[1].snippet, Text());
    EXPECT_EQ(hits[2].realAddress, T("http://x/2"));
}

TEST(TodaysLayout, ThePageTheFixedPatternReadsIsReadByItAlone) {
    // The fixed layout's links stand in headings too; they must not be read twice.
    const std::string page = fake::renderResultsPage(
        {.shareHost = "yunpan.cn", .keyword = "电影", .hits = 3, .paddingBytes = 1000});
    RegexMatcher matcher;
    // Three hits, not six, show that the heading reader adds nothing on a page the fixed pattern
    // already reads.
    const std::vector<Hit> hits = readHits(matcher, decodePage(page));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].title, L(u8"电影 资源 1 - yunpan.cn"));
    EXPECT_EQ(hits[0].snippet, L(u8"分享文件 电影 下载"));
}

TEST(TodaysLayout, ReadsTheFakeEnginesPageWithItsManyOtherLinks) {
    const std::string page = fake::renderTodaysPage({.shareHost = "yunpan.cn",
                                                     .keyword = "电影",
                                                     .pageOffset = 50,
                                                     .hits = 50,
                                                     .nextPage = true});
    const Text text = decodePage(page);
    RegexMatcher matcher;
    // The fixed pattern finds nothing here, so every hit below comes from the heading reader
    // alone, despite the page's many other links.
    EXPECT_EQ(extractHits(matcher, text), 0);
    const std::vector<Hit> hits = readTodaysLayout(page);
    ASSERT_EQ(hits.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[static_cast<std::size_t>(i)].title,
                  utf8ToText(fake::fakeTodaysTitle("yunpan.cn", "电影", 50 + i)));
        EXPECT_EQ(hits[static_cast<std::size_t>(i)].address,
                  T(fake::fakeHitAddress("yunpan.cn", 50 + i)));
        EXPECT_EQ(hits[static_cast<std::size_t>(i)].realAddress,
                  T(fake::fakeRealAddress("yunpan.cn", 50 + i).value_or("")));
        // Only some offsets carry a code, and the snippet gains its code suffix only then.
        const std::optional<std::string> code = fake::fakeSnippetCode(50 + i);
        EXPECT_EQ(hits[static_cast<std::size_t>(i)].snippet,
                  utf8ToText("yunpan.cn 电影 下载" + (code ? " 提取码：" + *code : std::string())));
    }
    EXPECT_TRUE(hasNextPage(text));
    // Over a thousand tags confirm that the page is crowded with markup besides the 50 hits.
    EXPECT_GT(std::count(page.begin(), page.end(), '<'), 1000);
}

TEST(VerificationPage, IsKnownByItsAddressTitleOrText) {
    const Text verification = decodePage(fake::renderVerificationPage());
    const Text results = decodePage(fake::renderResultsPage({.hits = 0}));
    const Text engine = T("http://www.baidu.com/s?wd=x");
    struct Case {
        const char* name;
        Text page;
        Text finalAddress;
        std::optional<Text> title;
    };
    // A page is known by its final address alone when that is on the verification host or a
    // captcha path, even if the page is empty; a page whose title merely contains the words is not
    // taken for one.
    const Case cases[] = {
        {"the verification page", verification, engine, L(u8"百度安全验证")},
        {"moved to the verification host", T(""),
         T("https://wappass.baidu.com/static/captcha/tuxing.html?x=1"), L(u8"安全验证")},
        {"moved to a captcha path", T("<html></html>"),
         T("http://www.baidu.com/static/captcha/a.html"), L(u8"安全验证")},
        {"a results page that found nothing", results, engine, std::nullopt},
        {"an empty answer", T(""), engine, std::nullopt},
        {"a title that merely speaks of it", utf8ToText("<title>安全验证_百度搜索</title>"), engine,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verificationTitle(c.page, c.finalAddress), c.title);
    }
}

TEST(OutcomeText, SaysEachEndInTheUsersWords) {
    // Every case shares 3 pages and 940 ms, which is shown with one decimal as 0.9 seconds.
    const auto outcome = [](SiteEnd end, int rows, const char8_t* reason = u8"") {
        return SiteOutcome{
            .pages = 3, .rows = rows, .elapsed = 940ms, .end = end, .reason = literal(reason)};
    };
    struct Case {
        SiteOutcome outcome;
        const char8_t* text;
    };
    // A verification that left no rows adds that no results were obtained; with 5 rows it only
    // names the reason.
    const Case cases[] = {
        {outcome(SiteEnd::noNextPage, 120), u8"3 页，120 条，0.9 秒：没有下一页"},
        {outcome(SiteEnd::pageCap, 200), u8"3 页，200 条，0.9 秒：已到页数上限"},
        {outcome(SiteEnd::verification, 0, u8"百度安全验证"),
         u8"3 页，0 条，0.9 秒：搜索引擎要求安全验证（百度安全验证），未取得结果"},
        {outcome(SiteEnd::verification, 5, u8"百度安全验证"),
         u8"3 页，5 条，0.9 秒：搜索引擎要求安全验证（百度安全验证）"},
        {outcome(SiteEnd::networkFailure, 0, u8"无法连接到服务器"),
         u8"3 页，0 条，0.9 秒：网络错误：无法连接到服务器"},
        {outcome(SiteEnd::unreadablePage, 0), u8"3 页，0 条，0.9 秒：页面无法识别"},
        {outcome(SiteEnd::running, 7), u8"3 页，7 条，0.9 秒：正在搜索"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcomeText(c.outcome), literal(c.text));
    EXPECT_EQ(elapsedText(0ms), L(u8"0.0 秒"));
    // 12 345 ms gives 12.3: the elapsed time is shown with one decimal place.
    EXPECT_EQ(elapsedText(12'345ms), L(u8"12.3 秒"));
}

TEST(OutcomeText, SumsUpASearch) {
    std::vector<SiteOutcome> outcomes(18, SiteOutcome{.end = SiteEnd::noNextPage});
    // 18 sites that ended normally, then 4 more ended by verification, for 22 in all.
    outcomes.resize(22, SiteOutcome{.end = SiteEnd::verification});
    EXPECT_EQ(outcomeSummary(outcomes), L(u8"22 个网盘：18 个完成，4 个要求安全验证"));
    EXPECT_EQ(emptySearchExplanation(outcomes),
              L(u8"没有找到结果：4 个网盘要求安全验证（详见“搜索状态”）"));
    // A network failure is listed after the verification count in the explanation.
    outcomes[0].end = SiteEnd::networkFailure;
    EXPECT_EQ(emptySearchExplanation(outcomes),
              L(u8"没有找到结果：4 个网盘要求安全验证，1 个网盘网络错误（详见“搜索状态”）"));
    outcomes[1].rows = 1; // a row was found: nothing to explain
    EXPECT_EQ(emptySearchExplanation(outcomes), T(""));
    outcomes[1].rows = 0;
    // A site still running also silences the explanation, since the search is not over.
    outcomes[2].end = SiteEnd::running; // not ended yet
    EXPECT_EQ(emptySearchExplanation(outcomes), T(""));
    EXPECT_EQ(emptySearchExplanation(
                  std::vector<SiteOutcome>(3, SiteOutcome{.end = SiteEnd::noNextPage})),
              T(""));
    // With no outcomes the summary is just a count of zero sites.
    EXPECT_EQ(outcomeSummary({}), L(u8"0 个网盘"));
}

} // namespace
} // namespace shareseek
