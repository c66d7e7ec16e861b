/*
 * Carries out the result-list commands on the controls: copying and opening a row's addresses,
 * exporting the lists, and filtering 超级列表框1 into 超级列表框2 by title. Row commands act on the current
 * selection of 超级列表框1. Those that need a row's share go through withRowShare, which may first
 * resolve an engine redirect through the RedirectResolving set by resolveRedirectsWith and then
 * act only when the answer comes back. resultFilter records in filteredFrom_ which full row each
 * filtered row came from, and filteredRowOf maps a full row to its filtered row.
 */
#include "ui/result_list_commands.h"

#include "files/run_directory.h"
#include "search/endpoints.h"
#include "search/row_count.h"
#include "text/codepage.h"
#include "text/numbers.h"
#include "text/text_ops.h"
#include "ui/open_address.h"
#include "ui/row_share.h"

#include <algorithm>

namespace shareseek {

using namespace control;

namespace {

// Takes the title and address, columns 1 and 2, of every row in list order; the export reads
// nothing else.
std::vector<ExportRow> rowsOf(Controls& controls, ControlName list) {
    std::vector<ExportRow> rows;
    const int count = controls.rowCount(list);
    for (int row = 0; row < count; ++row)
        rows.push_back({controls.cell(list, row, 1), controls.cell(list, row, 2)});
    return rows;
}

// A keyword that would make the export file land outside the run directory: one with a
// folder separator. Dots alone cannot, since "_导出.txt" always follows them.
bool leavesRunDirectory(const Text& keyword) {
    return searchForward(keyword, Text("/")) > 0 || searchForward(keyword, Text("\\")) > 0;
}

} // namespace

ResultListCommands::ResultListCommands(Controls& controls, DesktopServices& desktop,
                                       UserFiles files, std::string forumHost)
    : controls_(controls), desktop_(desktop), files_(std::move(files)),
      forumHost_(std::move(forumHost)) {}

void ResultListCommands::showPopupMenu() {
    controls_.showPopupMenu();
}

void ResultListCommands::openAddress() {
    const int row = controls_.currentSelection(超级列表框1);
    openWebAddress(desktop_, controls_.cell(超级列表框1, row, 2));
}

// Column 1 holds the title and column 2 the address.
void ResultListCommands::copyCell(int column) {
    const int row = controls_.currentSelection(超级列表框1);
    const bool copied = desktop_.setClipboardText(controls_.cell(超级列表框1, row, column));
    // A clipboard that could not be opened is said so, not reported as a success.
    desktop_.showMessage(literal(copied ? u8"复制成功！" : u8"复制失败！剪贴板正被占用。"));
}

void ResultListCommands::copyAddress() {
    copyCell(2);
}
void ResultListCommands::copyTitle() {
    copyCell(1);
}

void ResultListCommands::resolveRedirectsWith(RedirectResolving& resolving) {
    resolving_ = &resolving;
}

void ResultListCommands::withRowShare(const std::function<void(const RowShare&)>& act) {
    const int row = controls_.currentSelection(超级列表框1);
    const RowShare known = rowShareOf(controls_, row);
    // With no redirect to resolve, or no resolver set, act runs at once with what the row shows.
    if (!known.worthResolving() || !resolving_) {
        act(known);
        return;
    }
    // Asked of the engine only now that the user needs it; the answer comes later.
    resolving_->resolve(
        textToUtf8(known.address), [this, row, known, act](const Resolution& answer) {
            // With no target, the reason is shown and act never runs.
            if (!answer.target) {
                desktop_.showMessage(literal(u8"无法解析跳转地址：") + utf8ToText(answer.reason));
                return;
            }
            act(resolvedRowShare(controls_, row, known, *answer.target));
        });
}

void ResultListCommands::copyLinkAndCode() {
    withRowShare([this](const RowShare& row) {
        // Prefers the recognised share's canonical link, then the real address, then the address
        // the row shows.
        const Text link = row.share          ? Text(row.share->canonical)
                          : row.real.empty() ? row.address
                                             : row.real;
        const std::string code = row.share ? row.share->code : std::string();
        const Text text = literal(u8"链接：") + link +
                          (code.empty() ? Text() : literal(u8" 提取码：") + Text(code));
        const bool copied = desktop_.setClipboardText(text);
        desktop_.showMessage(literal(copied ? u8"复制成功！" : u8"复制失败！剪贴板正被占用。"));
    });
}

void ResultListCommands::openSharePage() {
    withRowShare([this](const RowShare& row) {
        if (row.share)
            openWebAddress(desktop_, Text(openingAddress(*row.share)));
        else if (!row.real.empty())
            openWebAddress(desktop_, row.real);
        else
            desktop_.showMessage(literal(u8"这一行还没有分享页的地址（搜索引擎只给出了跳转地址）"));
    });
}

Text exportText(Controls& controls) {
    // The export combines the full list with the filtered list's rows.
    const std::vector<ExportRow> all = rowsOf(controls, 超级列表框1);
    return exportText(all, rowsOf(controls, 超级列表框2));
}

FilePath ResultListCommands::exportPath() {
    // Named after the keyword in 编辑框1, inside the export folder.
    return files_.exportFolder / fileNameOf(controls_.text(编辑框1) + literal(u8"_导出.txt"));
}

void ResultListCommands::exportAll() {
    const Text content = exportText(controls_);
    const Text keyword = controls_.text(编辑框1);
    const FilePath path = exportPath();
    // The keyword names the file: it must not lead out of the run directory, and a file that
    // could not be written is said so instead of "导出成功！".
    const bool written = !leavesRunDirectory(keyword) && desktop_.writeFile(path, toBytes(content));
    if (!written) {
        desktop_.showMessage(literal(u8"导出失败！无法写入文件：") + pathForMessage(path));
        return;
    }
    desktop_.showMessage(literal(u8"导出成功！"));
    desktop_.showInFileManager(exportPath());
}

void ResultListCommands::exportTable(TableForm form) {
    const bool csv = form == TableForm::csv;
    const Text keyword = controls_.text(编辑框1);
    // A keyword that would lead out of the folder names no file: the dialog starts blank.
    const Text name =
        leavesRunDirectory(keyword) ? literal(u8"导出") : keyword + literal(u8"_导出");
    const std::optional<FilePath> path = desktop_.chooseSaveFile(
        literal(csv ? u8"导出 CSV" : u8"导出 JSON"),
        files_.exportFolder / fileNameOf(name + Text(csv ? ".csv" : ".json")));
    if (!path)
        return; // the user cancelled
    // Only the full list, 超级列表框1, goes into the table, and the keyword goes in as UTF-8.
    const std::string text = tableText(form, textToUtf8(keyword), tableOf(controls_, 超级列表框1));
    if (!desktop_.writeFile(*path, Bytes(text))) {
        desktop_.showMessage(literal(u8"导出失败！无法写入文件：") + pathForMessage(*path));
        return;
    }
    desktop_.showMessage(literal(u8"导出成功！"));
    desktop_.showInFileManager(*path);
}

void ResultListCommands::openDownloadPage() {
    openWebAddress(desktop_,
                   Text("http://") + Text(forumHost_) + Text(endpoints::downloadPagePath));
}

void ResultListCommands::resultFilter() {
    static const Text filteredCaption = literal(u8"结果：");
    // Each filter starts afresh: list 2 and the map back to full rows are both cleared.
    controls_.deleteAllRows(超级列表框2);
    filteredFrom_.clear();
    const int rows = controls_.rowCount(超级列表框1);
    int matched = 0;
    // i counts from 1, so each full row is i - 1. filteredFrom_ grows in ascending order, which
    // the binary search in filteredRowOf needs. If rows 0 and 3 match, list 2 gets rows numbered 1
    // and 2 and filteredFrom_ holds {0, 3}.
    for (int i = 1; i <= rows; ++i) {
        const Text title = controls_.cell(超级列表框1, i - 1, 1);
        const Text filter = controls_.text(编辑框2);
        if (searchForward(title, filter) < 0)
            continue;
        // The lists swap only once a row matches; with no match the visibility is left as it was,
        // while list 2 is still emptied.
        controls_.setVisible(超级列表框2, true);
        controls_.setVisible(超级列表框1, false);
        const int row = controls_.appendRow(超级列表框2);
        filteredFrom_.push_back(i - 1);
        ++matched;
        controls_.setCell(超级列表框2, row, 0, decimalText(matched));
        controls_.setCell(超级列表框2, row, 1, title);
        controls_.setCell(超级列表框2, row, 2, controls_.cell(超级列表框1, i - 1, 2));
        copyShareCells(i - 1, row);
        // The caption recounts list 2 after each match.
        controls_.setText(标签2, filteredCaption + decimalText(controls_.rowCount(超级列表框2)));
    }
}

void ResultListCommands::copyShareCells(int from, int to) {
    // Copies the share columns besides the number, title and address; details_, when set, copies
    // the row's details as well.
    for (const int at : {column::网盘, column::提取码, column::真实地址, column::摘要, column::状态,
                         column::大小, column::文件})
        controls_.setCell(超级列表框2, to, at, controls_.cell(超级列表框1, from, at));
    if (details_)
        details_->copyDetails(超级列表框1, from, 超级列表框2, to);
}

int ResultListCommands::filteredRowOf(int fullRow) const {
    // With filteredFrom_ {0, 3}, full row 3 gives 1, while full row 2 finds 3 at the lower bound
    // and gives -1.
    const auto found = std::lower_bound(filteredFrom_.begin(), filteredFrom_.end(), fullRow);
    return found != filteredFrom_.end() && *found == fullRow
               ? static_cast<int>(found - filteredFrom_.begin())
               : -1;
}

void ResultListCommands::filterReset() {
    if (!controls_.text(编辑框2).empty())
        return; // typing never filters by itself
    // Only an empty filter field brings back the full list and its row count.
    controls_.setVisible(超级列表框2, false);
    controls_.setVisible(超级列表框1, true);
    showRowCount(controls_);
}

} // namespace shareseek
