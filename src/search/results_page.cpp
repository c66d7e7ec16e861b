#include "search/results_page.h"

#include "search/outcome_text.h"
#include "search/page_extraction.h"
#include "search/page_texts.h"
#include "search/site_catalogue.h"
#include "search/verification_page.h"
#include "sources/engine_page.h"
#include "sources/html_document.h"
#include "text/codepage.h"

namespace shareseek {

bool ResultsPage::offersNextPage() const {
    // A verification page ends the site's search: asking again would only be refused again.
    return nextPage && !verification;
}

namespace {

// A page of an engine described by a profile; asked again once where the engine's first
// answer only set the cookie its results need (the shared cookie store sends it then).
FetchResult fetchEngineBody(const PageRequest& request, const EngineProfile& engine) {
    const auto ask = [&] {
        return fetchWithStatus(
            Text(engineResultsAddress(engine, request.searchHost, request.shareHost.view(),
                                      textToUtf8(request.keyword), request.pageIndex)),
            withinParserReach(request.limits), request.proxyAddress, request.proxyEveryHop,
            Text(engine.headers));
    };
    FetchResult fetched = ask();
    const bool blank = fetched.body.find_first_not_of(" \t\r\n") == std::string::npos;
    if (engine.cookieOnFirstVisit && fetched.status.answeredWithSuccess() && blank &&
        !fetched.receivedCookies.empty())
        fetched = ask();
    return fetched;
}

} // namespace

HttpLimits withinParserReach(HttpLimits limits) {
    limits.readBodyBytes = HtmlDocument::maxBytes;
    return limits;
}

FetchResult fetchResultsBody(const PageRequest& request) {
    if (request.engine)
        return fetchEngineBody(request, *request.engine);
    return fetchWithStatus(resultsPageAddress(request.searchHost, request.shareHost,
                                              encodeKeyword(request.keyword, true, true),
                                              request.pageOffset),
                           request.limits, request.proxyAddress, request.proxyEveryHop);
}

namespace {

// A page of an engine described by a profile: its hits in the system's texts (code page 936),
// each with its page's own words beside them.
ResultsPage readEngineResults(FetchResult fetched, const EngineProfile& engine) {
    ResultsPage page;
    page.status = std::move(fetched.status);
    EnginePage read = readEnginePage(engine, fetched.body, page.status.finalAddress.view());
    if (read.verification) {
        page.verification = utf8ToText(*read.verification);
        return page;
    }
    if (!page.status.answeredWithSuccess())
        return page;
    for (EngineHit& hit : read.hits)
        page.hits.push_back(systemHit(std::move(hit)));
    page.nextPage = read.nextPage;
    return page;
}

} // namespace

ResultsPage readResultsPage(FetchResult fetched, RegexMatcher& matcher,
                            const EngineProfile* engine) {
    if (engine)
        return readEngineResults(std::move(fetched), *engine);
    ResultsPage page;
    const Text text = decodePage(fetched.body);
    page.status = std::move(fetched.status);
    // A verification page gives no rows, whatever links it holds.
    page.verification = verificationTitle(text, page.status.finalAddress);
    if (page.verification)
        return page;
    page.hits = readHits(matcher, text);
    // The matcher keeps its own copies of the page (one of them twice its size) until it is
    // used again: let them go before the next page is asked for.
    matcher = RegexMatcher();
    if (!page.hits.empty())
        keepPageTexts(fetched.body, page.hits);
    else if (page.status.answeredWithSuccess())
        // Today's layout is read from a successful answer only: an error page or a portal's
        // page may hold headings with links too.
        page.hits = readTodaysLayout(fetched.body);
    page.nextPage = hasNextPage(text);
    page.resultsLayout = looksLikeResultsPage(text);
    return page;
}

ResultsPage fetchResultsPage(const PageRequest& request, RegexMatcher& matcher) {
    return readResultsPage(fetchResultsBody(request), matcher, request.engine);
}

void judgeLastPage(const ResultsPage& page, SiteOutcome& outcome) {
    if (page.verification) {
        outcome.end = SiteEnd::verification;
        outcome.reason = *page.verification;
    } else if (!page.status.succeeded()) {
        outcome.end = SiteEnd::networkFailure;
        outcome.reason = exchangeFailureText(page.status);
    } else if (page.nextPage) {
        outcome.end = SiteEnd::pageCap;
    } else if (page.hits.empty() && !page.resultsLayout) {
        outcome.end = SiteEnd::unreadablePage;
    } else {
        outcome.end = SiteEnd::noNextPage;
    }
}

} // namespace shareseek
