#pragma once

#include "server/search_query.h"
#include "server/served_row.h"

#include <nlohmann/json.hpp>

// The `data` of a /api/search answer, in the form the query asked for: the results one per
// row, the links merged by type, or both; filtered and counted.
namespace shareseek::server {

inline constexpr std::string_view unknownTime = "0001-01-01T00:00:00Z";

nlohmann::json searchData(const std::vector<ServedRow>& rows, const SearchQuery& query);

// A row kept by the filter: no exclude word and, when there are include words, one of them
// in `text` (ASCII letters of either case alike).
bool passesFilter(const std::string& text, const SearchQuery& query);

} // namespace shareseek::server
