/*
 * Hides and shows a table view's rows without touching the model: it tests each list row against
 * the filters that are set and maps it to the row the view shows. A range is re-tested when rows
 * are published, when a changed range touches the verdict or details columns, when the view's
 * model is reset, and when any filter is set.
 */
#include "ui/qt/row_filter.h"

#include "checks/verdict_text.h"
#include "seams/control_names.h"
#include "ui/qt/ranked_rows.h"
#include "ui/qt/result_model.h"

#include <QTableView>

namespace shareseek {

RowFilter::RowFilter(QTableView& view, ResultModel& model, QObject* parent)
    : QObject(parent), view_(view), model_(model) {
    connect(&model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { update(first, last); });
    // 状态, or what the share holds (大小, 文件 and the details beside them).
    connect(&model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                const bool status = from.column() <= column::状态 && to.column() >= column::状态;
                // True when the changed columns overlap the span from 大小 to 文件, which is the span
                // setDetails reports.
                const bool held = from.column() <= column::文件 && to.column() >= column::大小;
                if (status || held)
                    update(from.row(), to.row());
            });
    // The view forgets hidden rows when 排序 shows others.
    connect(view_.model(), &QAbstractItemModel::modelReset, this,
            [this] { update(0, model_.rows() - 1); });
}

void RowFilter::setAliveOnly(bool on) {
    aliveOnly_ = on;
    update(0, model_.rowCount() - 1);
}

void RowFilter::setLargerThan(std::optional<std::int64_t> bytes) {
    largerThan_ = bytes;
    update(0, model_.rowCount() - 1);
}

void RowFilter::setKind(std::optional<FileKind> kind) {
    kind_ = kind;
    update(0, model_.rowCount() - 1);
}

bool RowFilter::passes(int row) const {
    static const QString alive = QString::fromUtf8(verdictWords({Verdict::alive, {}}));
    // The static text is built once from the alive verdict, and a row passes only if its 状态 cell
    // reads exactly that.
    if (aliveOnly_ && model_.cell(row, column::状态) != alive)
        return false;
    if (!largerThan_ && !kind_)
        return true;
    const ShareDetails* held = model_.details(row).get();
    if (!held)
        return false;
    // The test is strictly larger: with a limit of 1073741824 bytes, a share of exactly that size
    // is hidden, and so is one with no size.
    if (largerThan_ && !(held->size && *held->size > *largerThan_))
        return false;
    return !kind_ || holdsKind(*held, *kind_);
}

void RowFilter::update(int first, int last) {
    for (int row = first; row <= last; ++row) {
        const int shown = shownIndexOf(view_, model_.index(row, 0)).row();
        if (shown < 0)
            continue; // 排序 does not show it
        const bool hide = !passes(row);
        // Only a changed state is written back to the view.
        if (view_.isRowHidden(shown) != hide)
            view_.setRowHidden(shown, hide);
    }
}

} // namespace shareseek
