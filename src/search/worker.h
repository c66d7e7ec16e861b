#pragma once

#include "search/search_session.h"
#include "search/site_outcome.h"

#include <memory>

namespace shareseek {

// Searches one site for the keyword of the keyword box and appends its hits as rows: the
// first page is fetched without the result lock, then, holding it, the rows of every page,
// further pages fetched one after another while the page just appended offers one. What the
// site's search came to is written to `outcome` as it goes. Whoever starts it counts it in
// the session's running workers; it uncounts itself at its end. An error inside ends this
// site's search alone: its end steps still run and the other sites go on.
void runSearchWorker(std::shared_ptr<SearchSession> session, Text parameter,
                     OutcomeSlot outcome = {});

// Reads a public channel's preview pages for the keyword of the keyword box, newest first, and
// appends every share link of every message as a row, as a site's worker does (the same
// numbering, lock, outcome and end steps).
void runChannelWorker(std::shared_ptr<SearchSession> session, std::string channel,
                      OutcomeSlot outcome = {});

// Asks a search service page after page for the keyword of the keyword box and appends its
// items as rows, as a site's worker does.
void runServiceWorker(std::shared_ptr<SearchSession> session,
                      std::shared_ptr<const JsonServiceProfile> service, OutcomeSlot outcome = {});

// A site's end steps: the row count once more, the filter box enabled, the filter shown.
void endSteps(Controls& controls);

} // namespace shareseek
