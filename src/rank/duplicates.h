#pragma once

#include "rank/row_order.h"

#include <span>
#include <vector>

// Rows that point to the same share (its service and id) shown once, as a choice: the list
// stays the system's unless the user asks.
namespace shareseek::rank {

struct MergedRow {
    std::vector<int> members; // indices of the rows, in the order given; the first is shown
    int best = 0;             // the index whose title is kept: the most relevant, then the first
    RowKeys keys;             // what the merged row sorts and filters by (see mergedKeys)
};

// Every row once, in arrival order of each share's first row; a row without a share stands
// alone.
std::vector<MergedRow> mergeDuplicates(std::span<const RowKeys> rows);

// The keys of several rows of one share: the first's number, the newest time, the best score,
// relevant when any is, the best verdict asked, the largest size.
RowKeys mergedKeys(std::span<const RowKeys> rows, std::span<const int> members);

} // namespace shareseek::rank
