/*
 * Keeps both result lists' views in the chosen order: it watches the full list's model for a new
 * search, new rows and changed verdicts, and the filtered list's for any change, and gathers them
 * behind a single-shot timer. When the timer fires, look() lets the ranking read what came and, if
 * the choice ranks anything, gives both proxies their rows; the filtered list shows its rows in
 * the full list's order. The proxies also ask reading() for the 时间 text and, with duplicates
 * merged, for a share's title and tooltip.
 */
#include "ui/qt/ranked_lists.h"

#include "seams/control_names.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/ranked_rows.h"
#include "ui/qt/result_model.h"
#include "ui/result_list_commands.h"

#include <QLineEdit>
#include <QTableView>

#include <chrono>
#include <utility>

namespace shareseek {

using namespace control;

namespace {

rank::Seconds now() {
    // Wall-clock time cut down to whole seconds.
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// The list as it came: nothing to rank.
bool asItCame(const RankChoice& choice) {
    return choice.order == rank::SortOrder::arrival && choice.kinds.empty() &&
           choice.window == rank::TimeWindow::all && !choice.hideIrrelevant &&
           !choice.mergeDuplicates;
}

RankedRows& rankedRowsOf(MainWindow& window, ControlName list) {
    // Both views' models must be RankedRows; anything else gives a null pointer here.
    return *qobject_cast<RankedRows*>(window.list(list)->model());
}

} // namespace

RankedLists::RankedLists(Controls& controls, const ResultListCommands& commands, MainWindow& window)
    : QObject(&window), commands_(commands), window_(window), ranking_(controls),
      full_(&rankedRowsOf(window, 超级列表框1)), filtered_(&rankedRowsOf(window, 超级列表框2)) {
    timer_.setSingleShot(true);
    timer_.setInterval(lookDelayMs);
    connect(&timer_, &QTimer::timeout, this, &RankedLists::look);
    full_->setReading(
        [this](int row, int column, int role) { return reading(false, row, column, role); });
    filtered_->setReading(
        [this](int row, int column, int role) { return reading(true, row, column, role); });

    // Read later, never while the window carries out the calls that made the change.
    ResultModel& full = *window.model(超级列表框1);
    connect(&full, &QAbstractItemModel::modelReset, this, [this] {
        // Emptied as a search starts, its keyword already in the box.
        const auto* box = qobject_cast<QLineEdit*>(window_.control(编辑框1));
        // With no box the keyword is empty rather than absent, so a new search still starts.
        newKeyword_ = box ? fromQString(box->text()) : Text();
        soon();
    });
    connect(&full, &QAbstractItemModel::rowsInserted, this, [this] { soon(); });
    connect(&full, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // 状态, or 大小 beside it: a verdict and what its share holds.
                const bool status = from.column() <= column::状态 && to.column() >= column::状态;
                // A change from the first column to the last covers both; a change of 名称 alone
                // marks no row.
                const bool size = from.column() <= column::大小 && to.column() >= column::大小;
                if (!status && !size)
                    return;
                for (int row = from.row(); row <= to.row(); ++row)
                    verdictsChanged_.insert(row);
                soon();
            });
    ResultModel& filtered = *window.model(超级列表框2);
    connect(&filtered, &QAbstractItemModel::modelReset, this, [this] {
        filteredChanged_ = true;
        soon();
    });
    connect(&filtered, &QAbstractItemModel::rowsInserted, this, [this] {
        filteredChanged_ = true;
        soon();
    });
}

void RankedLists::choose(const RankChoice& choice) {
    choice_ = choice;
    // Nothing to rank: both views show the lists as they are, without reading first.
    if (asItCame(choice_)) {
        full_->showAll();
        filtered_->showAll();
        return;
    }
    // Read first so the ranking knows every row before it chooses which to show.
    read();
    rank();
}

void RankedLists::soon() {
    // An active timer is left running, not restarted, so the first change of a burst starts the
    // 150 ms wait and rows that come without pause are still read every 150 ms.
    if (!timer_.isActive())
        timer_.start();
}

bool RankedLists::read() {
    bool changed = false;
    if (newKeyword_) {
        // Taken and cleared in one step; a new search also counts as a change to the filtered
        // list.
        ranking_.newSearch(*std::exchange(newKeyword_, std::nullopt), now());
        changed = filteredChanged_ = true;
    }
    const int before = ranking_.rowsRead();
    ranking_.lookAtNewRows();
    const std::set<int> verdicts = std::exchange(verdictsChanged_, {});
    for (const int row : verdicts)
        ranking_.lookAgainAt(row);
    return changed || !verdicts.empty() || ranking_.rowsRead() != before;
}

void RankedLists::look() {
    // Counted before read() so that rows read there count here.
    const int before = ranking_.rowsRead();
    const bool changed = read();
    if (asItCame(choice_)) {
        // Unranked, the views already show every row; only the 时间 of the new rows needs redrawing.
        if (ranking_.rowsRead() != before) {
            full_->columnChanged(column::时间);
            filtered_->columnChanged(column::时间);
        }
    } else if (changed || filteredChanged_) {
        rank();
    }
    // Cleared after every look, whatever was shown, so one change to the filtered list leads to at
    // most one ranking.
    filteredChanged_ = false;
    if (newKeyword_)
        soon(); // a new search began while the rows were read
}

void RankedLists::rank() {
    const std::vector<int> shown = ranking_.shownRows(choice_, now());
    std::vector<int> filtered;
    // Rows missing from the filtered list (filteredRowOf gives -1) are left out; the rest keep the
    // full list's order.
    for (const int row : shown)
        if (const int at = commands_.filteredRowOf(row); at >= 0)
            filtered.push_back(at);
    full_->show(shown);
    filtered_->show(std::move(filtered));
}

QVariant RankedLists::reading(bool filtered, int row, int column, int role) const {
    const int full = filtered ? commands_.fullRowOf(row) : row;
    // 时间 comes from the ranking whether the rows are ranked or not.
    if (column == column::时间 && role == Qt::DisplayRole)
        return QString::fromStdString(ranking_.timeText(full));
    if (!choice_.mergeDuplicates || column != column::名称 ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const std::vector<int> sharing = ranking_.sharingRows(full);
    // A share found only once keeps its own title and gets no tooltip from here.
    if (sharing.size() < 2)
        return {};
    const ResultModel& rows = *window_.model(超级列表框1);
    if (role == Qt::DisplayRole)
        return rows.cell(ranking_.bestTitleRow(full), column::名称);
    // With three rows sharing a share, the tip is the count 3 followed by the three titles, one
    // per line.
    QString tip = qs(u8"在 %1 处找到：").arg(sharing.size());
    for (const int other : sharing)
        tip += QLatin1Char('\n') + rows.cell(other, column::名称);
    return tip;
}

} // namespace shareseek
