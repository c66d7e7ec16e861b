#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// What a client asks of /api/search, read from a JSON body (POST) or from the query (GET),
// every field checked for its type before anything runs.
namespace shareseek::server {

enum class ResultForm { merge, results, all };
enum class SourceChoice { all, channels, sites }; // "all", "tg", "plugin"

struct SearchQuery {
    std::string keyword;               // UTF-8, spaces at both ends dropped
    std::vector<std::string> channels; // empty: the configured ones
    int concurrency = 0;
    bool refresh = false;
    ResultForm form = ResultForm::merge;
    SourceChoice sources = SourceChoice::all;
    std::optional<std::vector<std::string>> plugins; // absent: every site
    std::vector<std::string> cloudTypes;             // empty: every type
    std::vector<std::string> include, exclude;       // case-insensitive substrings
    bool check = false;                              // ours: links asked of their services
};

// A request that cannot be run: the field at fault and what is wrong with it.
struct FieldError {
    std::string field;
    std::string message;
};

using QueryRead = std::variant<SearchQuery, FieldError>;

inline constexpr std::size_t maxKeywordBytes = 256;

QueryRead searchQueryFromJson(const std::string& body);
QueryRead searchQueryFromParameters(const std::multimap<std::string, std::string>& parameters);

// The link types clients know, in the order they list them.
const std::vector<std::string>& linkTypes();

} // namespace shareseek::server
