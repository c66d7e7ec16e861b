/*
 * Turns the rows' sort keys into views made of index lists. sortRows orders a vector of row
 * indices by one key chosen by SortOrder, and filteredRows keeps the indices whose row passes a
 * RowFilter. sortBy computes the key once per row and breaks ties by arrival number. Descending
 * orders become ascending by negating the key, and a row that lacks the key gets the largest value
 * so it sorts last. sortedRows starts from every index in index order. windowStart turns a named
 * window into the `since` bound that passes compares against latestInstant.
 */
#include "rank/row_order.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

namespace shareseek::rank {

std::optional<SortOrder> sortOrderNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, SortOrder> names[] = {
        {"arrival", SortOrder::arrival},     {"newest", SortOrder::newest},
        {"relevance", SortOrder::relevance}, {"alive", SortOrder::alive},
        {"size", SortOrder::size},
    };
    // A linear, case-sensitive scan for an exact match; any other name gives nothing.
    for (const auto& [n, order] : names)
        if (n == name)
            return order;
    return std::nullopt;
}

int verdictRank(const std::optional<Verdict>& verdict) {
    // A missing verdict ranks 3, between unknown (2) and dead (4).
    if (!verdict)
        return 3;
    switch (*verdict) {
    case Verdict::alive:
        return 0;
    case Verdict::needsCode:
        return 1;
    case Verdict::unknown:
        return 2;
    case Verdict::dead:
        return 4;
    }
    // Reached only for a value outside the enumerators, which is ranked like "not asked".
    return 3;
}

namespace {

// `indices` by `key` ascending, and by arrival number where keys tie.
template <typename Key>
void sortBy(std::span<const RowKeys> rows, std::vector<int>& indices, Key key) {
    // Keys read once per row, not once per comparison: 100,000 rows take ~1.7 million.
    using Value = decltype(key(rows.front()));
    // Each index is paired with its key, so the comparator reads stored keys and never calls `key`
    // again.
    std::vector<std::pair<Value, int>> keyed;
    keyed.reserve(indices.size());
    for (const int i : indices)
        keyed.emplace_back(key(rows[static_cast<std::size_t>(i)]), i);
    std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        // Breaking ties by arrival number keeps the order stable without std::stable_sort. For
        // example, two rows of score 5 with numbers 7 and 3 come out 3 first, then 7.
        return rows[static_cast<std::size_t>(a.second)].number <
               rows[static_cast<std::size_t>(b.second)].number;
    });
    // Written back in place over the same positions, so a subset of indices, such as filteredRows
    // gives, stays a subset.
    for (std::size_t n = 0; n < keyed.size(); ++n)
        indices[n] = keyed[n].second;
}

} // namespace

void sortRows(std::span<const RowKeys> rows, SortOrder order, std::vector<int>& indices) {
    // With no rows, `indices` is left as given.
    if (rows.empty())
        return;
    switch (order) {
    case SortOrder::arrival:
        // Every key ties, so the order falls to arrival number alone, whatever order the indices
        // came in.
        sortBy(rows, indices, [](const RowKeys&) { return 0; });
        return;
    case SortOrder::newest:
        // Negated seconds: the newest first, and no time after every time.
        sortBy(rows, indices, [](const RowKeys& r) {
            // Rows at 1,000 and 2,000 seconds get -1,000 and -2,000, so the later one sorts first.
            return r.time ? -latestInstant(*r.time).time_since_epoch().count()
                          : std::numeric_limits<std::int64_t>::max();
        });
        return;
    case SortOrder::relevance:
        // A score of 9 becomes -9 and sorts before a score of 2, which becomes -2.
        sortBy(rows, indices, [](const RowKeys& r) { return -r.score; });
        return;
    case SortOrder::alive:
        sortBy(rows, indices, [](const RowKeys& r) { return verdictRank(r.verdict); });
        return;
    case SortOrder::size:
        sortBy(rows, indices, [](const RowKeys& r) {
            return r.size ? -*r.size : std::numeric_limits<std::int64_t>::max();
        });
        return;
    }
}

std::vector<int> sortedRows(std::span<const RowKeys> rows, SortOrder order) {
    std::vector<int> indices(rows.size());
    std::iota(indices.begin(), indices.end(), 0);
    sortRows(rows, order, indices);
    return indices;
}

std::optional<Seconds> windowStart(TimeWindow window, Seconds now) {
    using namespace std::chrono;
    // Month and year are fixed lengths of 30 and 365 days, not calendar months.
    switch (window) {
    case TimeWindow::all:
        return std::nullopt;
    case TimeWindow::week:
        return now - days(7);
    case TimeWindow::month:
        return now - days(30);
    case TimeWindow::year:
        return now - days(365);
    }
    return std::nullopt;
}

bool passes(const RowKeys& row, const RowFilter& filter) {
    // A non-empty kind set drops every row with no kind.
    if (!filter.kinds.empty() && (!row.kind || !filter.kinds.contains(*row.kind)))
        return false;
    // Comparing latestInstant keeps a date-only row through its whole day. With `since` at noon on
    // 2023-05-01, a row dated 2023-05-01 counts as 23:59:59 and is kept.
    if (filter.since && (!row.time || latestInstant(*row.time) < *filter.since))
        return false;
    return !filter.relevantOnly || row.relevant;
}

std::vector<int> filteredRows(std::span<const RowKeys> rows, const RowFilter& filter) {
    std::vector<int> kept;
    // Ascending `i` gives the kept indices in index order.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (passes(rows[i], filter))
            kept.push_back(static_cast<int>(i));
    return kept;
}

} // namespace shareseek::rank
