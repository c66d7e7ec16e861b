#pragma once

#include "checks/verdict.h"
#include "rank/row_time.h"
#include "shares/share_services.h"

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Sort orders and filters over rows, as views: they give the rows' indices in the order to
// show, and never change a row or its arrival number.
namespace shareseek::rank {

// What a row is sorted and filtered by.
struct RowKeys {
    int number = 0; // the arrival number
    std::optional<RowTime> time;
    int score = 0;
    bool relevant = true;
    std::optional<Verdict> verdict;   // nothing: not asked
    std::optional<std::int64_t> size; // bytes, where the share's details told it
    std::optional<ShareKind> kind;    // the share's service
    std::string shareId;              // with `kind`, which share; empty when none
};

enum class SortOrder {
    arrival,   // 默认: as the rows came
    newest,    // 最新: rows without a time last
    relevance, // 最相关
    alive,     // 有效优先: alive, then needing a code, not known, not asked, dead
    size,      // 最大: rows without a size last
};

// The orders' names on a command line and in addresses: "arrival", "newest", "relevance",
// "alive", "size".
std::optional<SortOrder> sortOrderNamed(std::string_view name);

// A verdict's place in 有效优先, lower first.
int verdictRank(const std::optional<Verdict>& verdict);

// Sorts `indices` (into `rows`) in `order`; rows alike in it keep their arrival order.
void sortRows(std::span<const RowKeys> rows, SortOrder order, std::vector<int>& indices);

// Every row's index in `order`.
std::vector<int> sortedRows(std::span<const RowKeys> rows, SortOrder order);

enum class TimeWindow { all, week, month, year };

// The earliest time a window keeps, counted back from `now`; nothing for 全部.
std::optional<Seconds> windowStart(TimeWindow window, Seconds now);

struct RowFilter {
    std::set<ShareKind> kinds; // only shares of these services; every row when empty
    // Only rows from then on; a row without a time is left out, since nobody can say it is
    // recent. A row dated by its day alone is kept through that whole day.
    std::optional<Seconds> since;
    bool relevantOnly = false;
};

bool passes(const RowKeys& row, const RowFilter& filter);

// The indices of the rows that pass, in arrival order.
std::vector<int> filteredRows(std::span<const RowKeys> rows, const RowFilter& filter);

} // namespace shareseek::rank
