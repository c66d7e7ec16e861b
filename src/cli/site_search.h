#pragma once

#include "cli/search_state.h"

// One site's or one channel's search, on its own thread: its pages fetched in turn and
// delivered to the search's shared state.
namespace shareseek::cli {

// A site's thread: an error inside ends that site alone, as in the window.
void searchSite(const SearchPlan& plan, std::size_t site, SearchState& state) noexcept;

} // namespace shareseek::cli
