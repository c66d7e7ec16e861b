/*
 * Drives a SitePager the way a site search does: before each page it checks the offset the pager
 * asks for, and hands it the page with take, which answers whether that page's hits are given. It
 * stops once goesOn turns false, and judge then writes into a SiteOutcome why the site ended. The
 * cases show that only a page whose hits equal, in order, those of an earlier page counts as a
 * repeat, and that the page cap also ends a site.
 */
#include "search/site_pager.h"

#include "search/site_catalogue.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

// A successful page of `hits` ("t<n>" at "http://a/<n>"), offering a next one.
ResultsPage pageOf(std::initializer_list<int> hits, bool nextPage = true) {
    ResultsPage page;
    for (const int n : hits) {
        const std::string number = std::to_string(n);
        page.hits.push_back({Text("t") + Text(number), Text("http://a/") + Text(number)});
    }
    page.nextPage = nextPage;
    page.status.httpStatus = 200;
    page.resultsLayout = true;
    return page;
}

TEST(SitePager, APageThatRepeatsAnEarlierOneEndsTheSiteWithoutItsRows) {
    struct Case {
        const char* name;
        std::vector<ResultsPage> pages;
        std::vector<bool> given; // whether each page's hits are given
        SiteEnd end;
    };
    const Case cases[] = {
        {"the first page again",
         {pageOf({1, 2}), pageOf({3, 4}), pageOf({1, 2})},
         {true, true, false},
         SiteEnd::repeatedPage},
        {"the page just before again",
         {pageOf({1, 2}), pageOf({1, 2})},
         {true, false},
         SiteEnd::repeatedPage},
        {"pages that share some hits are kept",
         {pageOf({1, 2}), pageOf({2, 3}), pageOf({3}, false)},
         {true, true, true},
         SiteEnd::noNextPage},
        {"the same hits in another order are another page",
         {pageOf({1, 2}), pageOf({2, 1}, false)},
         {true, true},
         SiteEnd::noNextPage},
        {"empty pages repeat nothing",
         {pageOf({}), pageOf({}, false)},
         {true, true},
         SiteEnd::noNextPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SitePager pager(maxPagesPerSite);
        std::vector<bool> given;
        for (const ResultsPage& page : c.pages) {
            // The offset grows by hitsPerPage for each page taken, whatever its number of hits:
            // the third page is asked for at 2 * hitsPerPage.
            EXPECT_EQ(pager.nextOffset(), static_cast<int>(given.size()) * hitsPerPage);
            given.push_back(pager.take(page));
            if (!pager.goesOn())
                break;
        }
        EXPECT_EQ(given, c.given);
        SiteOutcome outcome;
        pager.judge(outcome);
        EXPECT_EQ(outcome.end, c.end);
    }
}

TEST(SitePager, StopsAtThePageCap) {
    SitePager pager(3);
    int pages = 0;
    // Each page holds one new hit and offers a next page, so only the cap of 3 can stop the loop.
    do
        pager.take(pageOf({++pages}));
    while (pager.goesOn());
    EXPECT_EQ(pager.pages(), 3);
    SiteOutcome outcome;
    pager.judge(outcome);
    EXPECT_EQ(outcome.end, SiteEnd::pageCap);
}

} // namespace
} // namespace shareseek
