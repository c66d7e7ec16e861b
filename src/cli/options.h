#pragma once

#include "checks/link_checker.h"
#include "checks/share_details.h"
#include "cli/ordered_search.h"
#include "files/file_path.h"
#include "rank/row_order.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The command line of shareseek-cli.
namespace shareseek::cli {

enum class Format { text, tsv, csv, json, ndjson };

// Asking each row's share service whether the share is still there.
struct CheckPlan {
    bool check = false;
    bool aliveOnly = false; // only rows whose share is alive
    bool recheck = false;   // ask again even when a remembered verdict holds
    // Only rows whose share holds at least this many bytes, or a file of one of these kinds, as
    // its service said.
    std::optional<std::int64_t> minSize;
    std::vector<FileKind> fileKinds;
    CheckPace pace;
    CheckOrigins origins; // where each service is asked, when not at its own host
    FilePath cacheFolder; // where verdicts are remembered; empty: nowhere

    // Whether rows are chosen by their verdicts: each must wait for its own.
    bool choosesRows() const { return aliveOnly || minSize || !fileKinds.empty(); }
};

// Each row's relevance and time, the rows left out by them, and the order of the forms
// written whole at the end.
struct RankPlan {
    rank::SortOrder order = rank::SortOrder::arrival;
    std::optional<std::string>
        since;           // as given: "30d" or "2025-01-01", read when the search starts
    bool strict = false; // only rows that share something with the keyword
};

struct Options {
    SearchPlan plan;
    CheckPlan checks;
    RankPlan rank;
    Format format = Format::text;
    std::optional<std::string> output; // a file (platform bytes); standard output without
    bool quiet = false;
    // Print the channels' health table instead of searching.
    bool channelsHealth = false;
    // The search services asked besides the sites and channels, in the order named.
    std::vector<SearchSite> services;
};

// What the command line asked for: a search, or a text to print and an exit status
// (--help, --version, or a usage error with its message).
struct Exit {
    std::string text;
    int status = 0;
};
using Parsed = std::variant<Options, Exit>;

Parsed parseCommandLine(int argc, const char* const* argv);

// A site named on the command line: its number (1-22), its caption (UTF-8), or its host.
std::optional<SearchSite> findSite(const std::string& name);

inline constexpr const char* cliVersionText = "shareseek-cli " SHARESEEK_VERSION;

} // namespace shareseek::cli
