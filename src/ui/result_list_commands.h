#pragma once

#include "files/user_files.h"
#include "seams/controls.h"
#include "seams/desktop_services.h"
#include "search/export_file.h"
#include "ui/redirect_resolving.h"
#include "ui/row_details.h"
#include "ui/row_share.h"
#include "ui/table_export.h"

#include <functional>
#include <string>
#include <vector>

// The commands on the result lists: the popup menu, opening and copying a row's address or
// title, exporting every row, the result filter and its reset, the download page. They
// always work on the full list (超级列表框1), even while the filtered one is shown.
namespace shareseek {

class ResultListCommands {
public:
    // `files` says where the export file goes; `forumHost` serves the download page.
    ResultListCommands(Controls& controls, DesktopServices& desktop, UserFiles files,
                       std::string forumHost);

    void showPopupMenu();
    void openAddress();
    void copyAddress();
    void copyTitle();
    // "链接：<share address> 提取码：<code>", the form people paste.
    void copyLinkAndCode();
    // The share's page, with the code in its address where the service takes it there.
    void openSharePage();
    // Where a row's page named no target, copying its link or opening its share page first
    // resolves its engine redirect address through `resolving`; without it, they say so.
    void resolveRedirectsWith(RedirectResolving& resolving);
    // A filtered row takes what its share holds from its full list's row through `details`.
    void copyDetailsThrough(RowDetails& details) { details_ = &details; }
    // 导出 CSV / 导出 JSON: every field of every row of the full list, in UTF-8, where the
    // user chooses in a file dialog.
    void exportTable(TableForm form);
    void exportAll();
    void openDownloadPage();
    void resultFilter();
    void filterReset();
    // The filtered list's row of a full list's row, -1 when it has none.
    int filteredRowOf(int fullRow) const;
    // And back: the full list's row of a filtered list's row, -1 for none.
    int fullRowOf(int filteredRow) const {
        return filteredRow >= 0 && filteredRow < static_cast<int>(filteredFrom_.size())
                   ? filteredFrom_[static_cast<std::size_t>(filteredRow)]
                   : -1;
    }
    // The filtered rows belong to an earlier search: no full list's row has one any more.
    void forgetFilteredRows() { filteredFrom_.clear(); }

private:
    // The export file of the keyword now in the keyword box.
    FilePath exportPath();

    void copyCell(int column);
    // Runs `act` with the selected row's share, resolving it first where worth it.
    void withRowShare(const std::function<void(const RowShare&)>& act);
    // A filtered row takes the share's cells of its row in the full list too.
    void copyShareCells(int from, int to);

    Controls& controls_;
    DesktopServices& desktop_;
    UserFiles files_;
    std::string forumHost_;
    RedirectResolving* resolving_ = nullptr;
    RowDetails* details_ = nullptr;
    // The full list's row of each filtered row, ascending.
    std::vector<int> filteredFrom_;
};

// The export text (see export_file.h) of every row of the full list and every filtered row.
Text exportText(Controls& controls);

} // namespace shareseek
