#pragma once

#include "seams/controls.h"
#include "ui/link_checking.h"
#include "ui/redirect_resolving.h"
#include "ui/result_list_commands.h"
#include "ui/row_details.h"

#include <functional>
#include <vector>

// Whether each row's share is still there, in the list's "状态" column: rows with a share are
// checked as they come (up to a cap a search, while automatic checks are on), the selected
// row or every row on demand. "已检查 n/m" tells how far this search's checks are. A new search
// drops the checks still waiting, and no verdict of an earlier search lands in the list.
namespace shareseek {

class RowChecks {
public:
    // Rows checked by themselves in one search; the rest on demand.
    static constexpr int automaticCap = 300;

    // `currentSearch` tells which search the list shows (a new number for each search);
    // `commands` which filtered row shows a full list's row.
    RowChecks(Controls& controls, LinkChecking& checking, std::function<int()> currentSearch,
              ResultListCommands& commands);

    void setAutomatic(bool on) { automatic_ = on; }
    bool automatic() const { return automatic_; }
    // Where the selected row's page named no target, 检查链接 resolves its engine redirect
    // address first through `resolving`.
    void resolveRedirectsWith(RedirectResolving& resolving) { resolving_ = &resolving; }
    // What each verdict says the share holds goes beside its row through `details` too; the
    // 大小 and 文件 cells are written either way.
    void showDetailsThrough(RowDetails& details) { details_ = &details; }

    // Looks at the rows that came since the last look, now and then on the window's thread:
    // checks those with a share while automatic checks are on.
    void lookAtNewRows();
    // 检查链接: the selected row of the full list, its service always asked again.
    void checkSelected();
    // 检查全部链接: every row with a share not checked yet in this search, and every row whose
    // verdict is unknown asked of its service again.
    void checkAll();

private:
    // Starts over when the list shows another search than the one looked at.
    void followSearch();
    // Checks `row` automatically when it shows a share (true); false when it shows none yet.
    bool lookAt(int row);
    // Whether row `row` of search `search` is still in the list.
    bool stillShown(int search, int row);
    void ask(int row, const ShareLink& share, bool askAgain = false);
    void show(int row, const std::string& words);
    void showDetails(int row, const ShareDetails& details);
    void showProgress();

    Controls& controls_;
    LinkChecking& checking_;
    RedirectResolving* resolving_ = nullptr;
    RowDetails* details_ = nullptr;
    std::function<int()> currentSearch_;
    ResultListCommands& commands_;
    bool automatic_ = true;
    int search_ = -1;
    int lookedAt_ = 0; // rows of the full list looked at
    struct Unsure {
        int row;
        int looksLeft;
    };
    static constexpr int lookAgain = 3;
    std::vector<Unsure> unsure_; // rows that showed no share yet
    // `unsettled`: answered, but unknown (asked again by 检查全部链接).
    enum class State : char { notAsked, waiting, answered, unsettled };
    std::vector<State> rows_; // by row of the full list, in this search
    int automaticallyAsked_ = 0;
    int asked_ = 0; // rows waiting or answered
    int answered_ = 0;
};

} // namespace shareseek
