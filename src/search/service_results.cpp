/*
 * Fetches one page of a JSON search service and shapes it as a site's ResultsPage, so the same
 * paging and judging serve services and sites alike. The profile chooses POST with a body or GET
 * with none. A failed exchange returns only its status, and a refusal becomes the page's
 * verification text. Otherwise each item becomes a hit whose code is already judged and whose page
 * title keeps the item's UTF-8 title.
 */
#include "search/service_results.h"

#include "text/codepage.h"
#include "web/http_exchange.h"

namespace shareseek {

ServiceResults fetchServicePage(const ServiceRequest& request) {
    const JsonServiceProfile& profile = *request.profile;
    const std::string keyword = textToUtf8(request.keyword);
    ExchangeParameters exchange{
        .address = Text(jsonServiceAddress(profile, request.host, keyword, request.page)),
        .method = profile.post ? 1 : 0,
        .extraHeaders = Text(jsonServiceHeaders(profile, request.host)),
        .bodyBytes = profile.post ? jsonServiceBody(profile, keyword, request.page) : Bytes(),
        .proxyAddress = request.proxyAddress,
        .proxyEveryHop = request.proxyEveryHop};
    const Bytes body = performExchange(exchange, request.limits);
    ServiceResults results;
    results.page.status = exchange.status;
    // On failure `readable` stays false and the page has no hits.
    if (!exchange.status.succeeded())
        return results;
    const JsonServicePage read = readJsonServicePage(profile, body);
    if (read.refusal) {
        results.page.verification = utf8ToText(*read.refusal);
        return results;
    }
    results.readable = read.readable;
    for (const JsonServiceItem& item : read.items)
        results.page.hits.push_back({.title = utf8ToText(item.title),
                                     .address = Text(item.link),
                                     .realAddress = Text(item.link),
                                     .pageTitle = item.title,
                                     .code = item.code,
                                     .time = item.time,
                                     .codeJudged = true,
                                     .size = item.size,
                                     .files = item.files});
    // Another page is asked for only while pages come back full. With a pageSize of 20, 20 items
    // ask for page 2 and 19 items end the search.
    results.page.nextPage = static_cast<int>(read.items.size()) >= profile.pageSize;
    return results;
}

void judgeService(const SitePager& pager, bool readable, SiteOutcome& outcome) {
    pager.judge(outcome);
    // An empty answer that the service's reader still recognised as its own form ends the search
    // normally instead of being judged unreadable.
    if (outcome.end == SiteEnd::unreadablePage && readable)
        outcome.end = SiteEnd::noNextPage;
}

} // namespace shareseek
