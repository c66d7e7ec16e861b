#pragma once

#include "search/results_page.h"
#include "search/site_pager.h"
#include "sources/json_service.h"

#include <optional>
#include <string>

// A search service that answers in JSON as a site's results pages: the window's workers and
// the command line both page through a service this way.
namespace shareseek {

struct ServiceRequest {
    const JsonServiceProfile* profile = nullptr;
    std::string host; // where it is asked: the profile's own host, or a test's
    Text keyword;
    int page = 1; // from 1
    HttpLimits limits;
    std::optional<Text> proxyAddress;
    bool proxyEveryHop = false;
};

struct ServiceResults {
    ResultsPage page; // a refusal stands as the page's verification, its words beside
    bool readable = false;
};

ServiceResults fetchServicePage(const ServiceRequest& request);

// How a service's search ended: as a site's, except that an answer in its form with no item
// is its end, while an answer in no form of its own is unreadable.
void judgeService(const SitePager& pager, bool readable, SiteOutcome& outcome);

} // namespace shareseek
