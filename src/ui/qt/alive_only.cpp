/*
 * Hides the result table's rows whose 状态 cell is not the alive verdict's words while switched on,
 * and keeps that so as rows arrive, verdicts change or the view's model resets. Rows are named by
 * their number in ResultModel and mapped through shownIndexOf to the view's row before hiding.
 */
#include "ui/qt/alive_only.h"

#include "checks/verdict_text.h"
#include "seams/control_names.h"
#include "ui/qt/ranked_rows.h"
#include "ui/qt/result_model.h"

#include <QTableView>

namespace shareseek {

AliveOnly::AliveOnly(QTableView& view, ResultModel& model, QObject* parent)
    : QObject(parent), view_(view), model_(model) {
    connect(&model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { update(first, last); });
    // Only changes whose columns span 状态 can change what is shown.
    connect(&model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                if (from.column() <= column::状态 && to.column() >= column::状态)
                    update(from.row(), to.row());
            });
    // The view forgets hidden rows when 排序 shows others.
    connect(view_.model(), &QAbstractItemModel::modelReset, this,
            [this] { update(0, model_.rows() - 1); });
}

void AliveOnly::setOn(bool on) {
    on_ = on;
    update(0, model_.rowCount() - 1);
}

void AliveOnly::update(int first, int last) {
    // Built once from the alive verdict's words; a cell counts as alive only when it holds exactly
    // that text.
    static const QString alive = QString::fromUtf8(verdictWords({Verdict::alive, {}}));
    for (int row = first; row <= last; ++row) {
        const int shown = shownIndexOf(view_, model_.index(row, 0)).row();
        if (shown < 0)
            continue; // 排序 does not show it
        const bool hide = on_ && model_.cell(row, column::状态) != alive;
        // A row is touched only when its hidden state must change; with on_ false every shown row
        // ends visible.
        if (view_.isRowHidden(shown) != hide)
            view_.setRowHidden(shown, hide);
    }
}

} // namespace shareseek
