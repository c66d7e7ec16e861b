#pragma once

#include "cli/ordered_search.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// How a row and a site's outcome read in the UTF-8 forms: one reading for every form, so that
// a field is named and written in one place.
namespace shareseek::cli {

std::string utf8(const Text& text);

// The title and snippet in the page's own words where known (every character kept), else
// the system's text.
std::string titleOf(const Row& row);
std::string snippetOf(const Row& row);

// The share's size in bytes: as its service said in the check's answer, else as a search
// service listed it (when that reads as a size).
std::optional<std::int64_t> sizeOf(const Row& row);
// Its files and folders as counted by the same.
std::optional<std::int64_t> fileCountOf(const Row& row);
// The share's own name, as its service said; empty when not said.
std::string shareNameOf(const Row& row);
// "share_name", "size", "file_count" and "files" of `details` into `object`, null where not
// said.
void putDetails(nlohmann::json& object, const ShareDetails& details);

// A column of the delimited forms and what it holds of a row (UTF-8, empty when unknown).
struct Column {
    const char* name;
    std::function<std::string(const Row&)> value;
};

// Today's columns first, then what we learn beside them; with the check's two at the end when
// rows are checked.
std::vector<Column> delimitedColumns(bool withStatus);

nlohmann::json rowJson(const Row& row, bool withStatus);
nlohmann::json outcomeJson(const SiteOutcome& outcome);
// null for an empty value: the field is known to be missing.
nlohmann::json orNull(const std::string& value);

// The document as one line, with DEL and the C1 controls escaped too (some terminals obey
// them); JSON allows such escapes anywhere.
std::string dump(const nlohmann::json& value);

} // namespace shareseek::cli
