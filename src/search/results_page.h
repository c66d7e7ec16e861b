#pragma once

#include "search/site_outcome.h"
#include "search/todays_layout.h"
#include "sources/engine_profiles.h"
#include "text/regex_matcher.h"
#include "web/http_exchange.h"

#include <optional>
#include <string>
#include <vector>

// One results page of one site as fetched and read, and what it says of that site's search:
// what the window's workers and the command line both do with every page.
namespace shareseek {

struct ResultsPage {
    // The page reads as a results page (of the system's engine), even one without hits; the
    // page's text itself is let go once read, so that a site holds no page while it goes on.
    bool resultsLayout = false;
    std::vector<Hit> hits;
    bool nextPage = false; // the page holds the next-page marker
    ExchangeStatus status;
    std::optional<Text> verification; // the verification page's title

    // Whether the site's search goes on after this page.
    bool offersNextPage() const;
};

// Where and how a page is asked for.
struct PageRequest {
    std::string searchHost;
    Text shareHost;
    Text keyword;
    int pageOffset = 0;
    // Another engine than the system's, asked at `searchHost` for page `pageIndex` (from 0);
    // none: the system's own request and reading, byte for byte.
    const EngineProfile* engine = nullptr;
    int pageIndex = 0;
    HttpLimits limits;
    std::optional<Text> proxyAddress;
    // The proxy carries https hops too (the command line's rule; the window keeps the
    // system's http-only one).
    bool proxyEveryHop = false;
};

// `limits` for a page only the HTML parser reads: its body is received as far as the parser
// reads (HtmlDocument::maxBytes) and no further.
HttpLimits withinParserReach(HttpLimits limits);

ResultsPage fetchResultsPage(const PageRequest& request, RegexMatcher& matcher);

// The same in two steps: the exchange alone (all the network time), then the reading.
FetchResult fetchResultsBody(const PageRequest& request);
ResultsPage readResultsPage(FetchResult fetched, RegexMatcher& matcher,
                            const EngineProfile* engine = nullptr);

// How a site's search ended, by the last page fetched: `outcome.end` and `outcome.reason`.
void judgeLastPage(const ResultsPage& page, SiteOutcome& outcome);

} // namespace shareseek
