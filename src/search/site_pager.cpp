/*
 * Pages through one site by counting the pages taken, deriving the next offset from that count,
 * and keeping a fingerprint of each page's hits so that a page repeating an earlier one stops the
 * paging. Call take once for each fetched page; goesOn and judge then read the last page and the
 * repeat flag that take set.
 */
#include "search/site_pager.h"

#include "search/site_catalogue.h"

#include <functional>
#include <string_view>

namespace shareseek {
namespace {

// Titles and addresses of every hit, in order; two pages alike give the same number.
std::uint64_t fingerprint(const std::vector<Hit>& hits) {
    // Starting from the hit count keeps a page from matching an empty list or a shorter one merely
    // because its hashes cancel out.
    std::uint64_t print = hits.size();
    const auto mix = [&](std::string_view bytes) {
        // Each string's hash is folded into the running value, then multiplied and offset by its
        // length, so the same hits in another order give another print.
        print = (print ^ std::hash<std::string_view>{}(bytes)) * 0x100000001B3ULL + bytes.size();
    };
    for (const Hit& hit : hits) {
        mix(hit.title.view());
        mix(hit.address.view());
    }
    return print;
}

} // namespace

SitePager::SitePager(int maxPages) : maxPages_(maxPages) {}

int SitePager::nextOffset() const {
    return pages_ * hitsPerPage;
}

bool SitePager::take(ResultsPage page) {
    ++pages_;
    last_ = std::move(page);
    // An empty page is counted but never fingerprinted, so it cannot be taken for a repeat.
    if (last_.hits.empty())
        return true;
    repeated_ = !seen_.insert(fingerprint(last_.hits)).second;
    return !repeated_;
}

bool SitePager::goesOn() const {
    // A repeat stops the paging even when that page offers a next one.
    return !repeated_ && last_.offersNextPage() && pages_ < maxPages_;
}

void SitePager::judge(SiteOutcome& outcome) const {
    if (repeated_) {
        outcome.end = SiteEnd::repeatedPage;
        outcome.reason = Text();
        return;
    }
    judgeLastPage(last_, outcome);
}

} // namespace shareseek
