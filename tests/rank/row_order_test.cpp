/*
 * Tests the rank layer's sorting, filtering and duplicate merging on six sample rows whose keys
 * differ one at a time. The keys are arrival number, time, score, relevance, verdict, size,
 * service and share id. sortedRows and sortRows give or reorder index lists into the rows vector.
 * filteredRows and passes keep rows by service, by a start from windowStart and by relevance.
 * mergeDuplicates groups rows that share service and id. Every time is taken from one fixed
 * instant, so the windows give the same answers on each run.
 */
#include "rank/duplicates.h"
#include "rank/row_order.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace shareseek::rank {
namespace {

using namespace std::chrono;

const Seconds now = sys_days(2025y / June / 15) + hours(12);

// A day-only time: midnight at the start of the day n days before now, flagged true, unlike row
// 2's exact moment, which is flagged false.
RowTime daysAgo(int n) {
    return {floor<days>(now) - days(n), true};
}

// Rows as they came (numbers 1-6), each told apart by another key.
std::vector<RowKeys> sampleRows() {
    std::vector<RowKeys> rows(6);
    for (int i = 0; i < 6; ++i)
        rows[static_cast<std::size_t>(i)].number = i + 1;
    rows[0].time = daysAgo(40);
    rows[1].time = RowTime{now - hours(2), false};
    rows[3].time = daysAgo(0);
    rows[4].time = daysAgo(400);
    rows[0].score = 44, rows[1].score = 80, rows[2].score = 80, rows[3].score = 0,
    rows[4].score = 5, rows[5].score = 20;
    rows[3].relevant = false;
    rows[0].verdict = Verdict::dead, rows[1].verdict = Verdict::unknown,
    rows[2].verdict = Verdict::alive, rows[4].verdict = Verdict::needsCode;
    // Row 6 has a known size of zero, so in size order it comes after the two larger known sizes
    // but before rows 1, 3 and 4, whose sizes are unset.
    rows[1].size = 1 << 20, rows[4].size = std::int64_t{5} << 30, rows[5].size = 0;
    rows[0].kind = ShareKind::baidu, rows[1].kind = ShareKind::quark,
    rows[2].kind = ShareKind::baidu, rows[4].kind = ShareKind::aliyun;
    rows[0].shareId = "1abc", rows[1].shareId = "q1", rows[2].shareId = "1abc",
    rows[4].shareId = "a1";
    return rows;
}

std::vector<int> numbersOf(const std::vector<RowKeys>& rows, const std::vector<int>& indices) {
    std::vector<int> numbers;
    for (const int i : indices)
        numbers.push_back(rows[static_cast<std::size_t>(i)].number);
    return numbers;
}

TEST(RowOrder, SortsEachWayKeepingArrivalOrderWithinTies) {
    const std::vector<RowKeys> rows = sampleRows();
    const struct {
        SortOrder order;
        std::vector<int> numbers;
    } cases[] = {
        {SortOrder::arrival, {1, 2, 3, 4, 5, 6}},
        // Today's day before this morning's moment; rows without a time last.
        {SortOrder::newest, {4, 2, 1, 5, 3, 6}},
        {SortOrder::relevance, {2, 3, 1, 6, 5, 4}},
        {SortOrder::alive, {3, 5, 2, 4, 6, 1}},
        {SortOrder::size, {5, 2, 6, 1, 3, 4}},
    };
    // Relevance breaks the 80-80 tie of rows 2 and 3 by arrival. Alive order puts alive,
    // needs-code and unknown first, then the unchecked rows 4 and 6, and dead row 1 last.
    for (const auto& c : cases)
        EXPECT_EQ(numbersOf(rows, sortedRows(rows, c.order)), c.numbers)
            << static_cast<int>(c.order);
}

TEST(RowOrder, SortsAFilteredSubsetByArrivalNumberNotPosition) {
    std::vector<RowKeys> rows = sampleRows();
    // After the swap, index 1 holds row 3 and index 2 holds row 2, both scored 80. The result 2, 3
    // shows that ties go by the number field, not by index.
    std::swap(rows[1], rows[2]); // given out of arrival order
    std::vector<int> indices = {2, 1, 5};
    sortRows(rows, SortOrder::relevance, indices);
    EXPECT_EQ(numbersOf(rows, indices), (std::vector<int>{2, 3, 6}));
    sortRows(rows, SortOrder::arrival, indices);
    EXPECT_EQ(numbersOf(rows, indices), (std::vector<int>{2, 3, 6}));
}

TEST(RowFilter, KeepsServicesTimesAndRelevantRows) {
    const std::vector<RowKeys> rows = sampleRows();
    const auto filter = [](std::set<ShareKind> kinds, TimeWindow window, bool relevantOnly) {
        RowFilter f;
        f.kinds = std::move(kinds);
        f.since = windowStart(window, now);
        f.relevantOnly = relevantOnly;
        return f;
    };
    // An empty kind set keeps every service. A window drops rows without a time, so rows 3 and 6
    // never pass. Baidu within a month keeps nothing, since row 1 is 40 days old and row 3 has no
    // time.
    const std::vector<std::pair<RowFilter, std::vector<int>>> cases = {
        {filter({}, TimeWindow::all, false), {1, 2, 3, 4, 5, 6}},
        {filter({ShareKind::baidu}, TimeWindow::all, false), {1, 3}},
        {filter({ShareKind::quark, ShareKind::aliyun}, TimeWindow::all, false), {2, 5}},
        {filter({}, TimeWindow::week, false), {2, 4}},
        {filter({}, TimeWindow::year, false), {1, 2, 4}},
        {filter({}, TimeWindow::all, true), {1, 2, 3, 5, 6}},
        {filter({ShareKind::baidu}, TimeWindow::month, false), {}},
    };
    for (const auto& [f, numbers] : cases)
        EXPECT_EQ(numbersOf(rows, filteredRows(rows, f)), numbers);
}

TEST(RowFilter, KeepsADayThroughItsWholeDay) {
    // Seven days ago by the day, a week ago at noon: the hit of that day still counts.
    RowKeys row;
    // Midnight seven days back lies before the window's noon start yet passes, so a day-only time
    // counts through its whole day; eight days back fails.
    row.time = daysAgo(7);
    RowFilter week;
    week.since = windowStart(TimeWindow::week, now);
    EXPECT_TRUE(passes(row, week));
    row.time = daysAgo(8);
    EXPECT_FALSE(passes(row, week));
}

TEST(Duplicates, MergeRowsOfOneShareKeepingTheBestOfEach) {
    std::vector<RowKeys> rows = sampleRows();
    // Row 4 gets baidu's id under another service and stays apart, so the merge key is service and
    // id together. Row 6 joins rows 1 and 3.
    rows[3].kind = ShareKind::quark, rows[3].shareId = "1abc"; // another service's id
    rows[5].kind = ShareKind::baidu, rows[5].shareId = "1abc";
    const std::vector<MergedRow> merged = mergeDuplicates(rows);
    ASSERT_EQ(merged.size(), 4u);
    EXPECT_EQ(merged[0].members, (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(merged[0].best, 2); // the most relevant title
    // The merged keys take the first arrival number, the highest score (80), the best verdict, and
    // the one known size (0) and time among members 0, 2 and 5.
    EXPECT_EQ(merged[0].keys.number, 1);
    EXPECT_EQ(merged[0].keys.score, 80);
    EXPECT_EQ(merged[0].keys.verdict, Verdict::alive);
    EXPECT_EQ(merged[0].keys.size, 0);
    EXPECT_EQ(merged[0].keys.time, daysAgo(40));
    EXPECT_EQ(merged[1].members, std::vector<int>{1});
    EXPECT_EQ(merged[2].members, std::vector<int>{3});
    EXPECT_EQ(merged[3].members, std::vector<int>{4});
}

TEST(Duplicates, LeaveRowsWithoutAShareAlone) {
    std::vector<RowKeys> rows(3);
    rows[0].number = 1, rows[1].number = 2, rows[2].number = 3;
    // Neither the default service with an empty id nor a service without an id groups rows, so
    // three rows give three groups.
    rows[1].kind = ShareKind::baidu; // a service, but no id
    EXPECT_EQ(mergeDuplicates(rows).size(), 3u);
}

} // namespace
} // namespace shareseek::rank
