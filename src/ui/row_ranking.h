#pragma once

#include "rank/relevance.h"
#include "rank/row_order.h"
#include "seams/controls.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

// What the window's 排序 menu, its 网盘 and 时间 filters and 隐藏不相关结果 work on, without Qt:
// each row of the full list read once as it comes (its title and snippet against the keyword,
// the date its snippet begins with, its share and its check's verdict), and the full list's
// rows to show for the user's choices. The list itself is never reordered or renumbered: the
// window shows the rows in the order given, each with its own 序号, and the export file is
// still written from the full list as it came.
namespace shareseek {

struct RankChoice {
    rank::SortOrder order = rank::SortOrder::arrival;
    std::set<ShareKind> kinds; // 网盘: every row when empty
    rank::TimeWindow window = rank::TimeWindow::all;
    bool hideIrrelevant = false;
    // Rows of one share (its service and id) shown once, as the first of them; it sorts and
    // filters by the best of each key among them (the newest time, the best verdict, ...).
    bool mergeDuplicates = false;
};

class RowRanking {
public:
    explicit RowRanking(Controls& controls) : controls_(controls) {}

    // A new search of `keyword` (as typed), begun at `start`: the rows read so far are another
    // search's.
    void newSearch(const Text& keyword, rank::Seconds start);
    // Reads the full list's rows that came since the last look.
    void lookAtNewRows();
    // Row `row`'s 状态 or 大小 changed (a check answered): its verdict and size are read again.
    void lookAgainAt(int row);

    // The full list's rows to show, in order; `now` is what 一周内 counts back from.
    std::vector<int> shownRows(const RankChoice& choice, rank::Seconds now) const;
    // Where the row selected before is shown now; -1 when it is not.
    static int placeOf(int fullRow, const std::vector<int>& shown);

    // Every row of the same share as `row`, in arrival order (the row alone when it has no
    // share known): how many places it was found, and their titles for the tooltip.
    std::vector<int> sharingRows(int row) const;
    // Of those, the row whose title matches the keyword best (the first of equals); -1 for a
    // row not read.
    int bestTitleRow(int row) const;

    // The 时间 column's text ("2023-05-01"); empty when the row's time is not known.
    std::string timeText(int row) const;
    int rowsRead() const { return static_cast<int>(keys_.size()); }

private:
    std::optional<Verdict> verdictOf(int row);
    // What 大小 says, in bytes (as near as its words tell); nothing when it is empty.
    std::optional<std::int64_t> sizeOf(int row);

    Controls& controls_;
    std::optional<rank::KeywordMatch> match_;
    rank::Seconds start_{};
    std::vector<rank::RowKeys> keys_; // by row of the full list
};

} // namespace shareseek
