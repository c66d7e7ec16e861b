#pragma once

#include "search/results_page.h"
#include "search/site_outcome.h"

#include <cstdint>
#include <set>

// One site's pages, one after another, as the window's workers and the command line both page
// through them: the offset of the next page, the page cap, a page that only repeats an earlier
// one, and how the site's search ended.
namespace shareseek {

class SitePager {
public:
    explicit SitePager(int maxPages);

    // The offset of the page to ask for next: 0, then 50 more for each page taken.
    int nextOffset() const;
    // Takes the page just fetched. True when its hits are to be given: false when they are
    // exactly those of an earlier page of this site (an engine past its last result answers
    // with its first page again), which ends the site's search.
    bool take(ResultsPage page);
    // The page taken last.
    const ResultsPage& last() const { return last_; }
    int pages() const { return pages_; }
    // Whether a further page is to be asked for.
    bool goesOn() const;
    // How the site's search ended: `outcome.end` and `outcome.reason`.
    void judge(SiteOutcome& outcome) const;

private:
    int maxPages_;
    int pages_ = 0;
    bool repeated_ = false;
    ResultsPage last_;
    // A fingerprint of the hits of each page that had any.
    std::set<std::uint64_t> seen_;
};

} // namespace shareseek
