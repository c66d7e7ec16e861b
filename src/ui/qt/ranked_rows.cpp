/*
 * A proxy that shows a result list either as it is or as a chosen list of its rows. Unranked, it
 * passes the list's rows, insertions and changes straight through; ranked, shown_ gives the list
 * row at each place and place_ the place of each list row, both rebuilt by show(). reshow() wraps
 * every switch in a model reset and then restores the selection and the scroll position by list
 * row. A reset of the list empties both tables.
 */
#include "ui/qt/ranked_rows.h"

#include "ui/qt/result_model.h"
#include "ui/qt/window_thread.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>

namespace shareseek {

RankedRows::RankedRows(ResultModel& rows, QTableView& view)
    : QAbstractProxyModel(&view), rows_(rows), view_(view) {
    QAbstractProxyModel::setSourceModel(&rows);
    // Unranked, the list's rows are the view's: its signals go on as they are. Ranked, rows
    // that come wait until they are given a place.
    connect(&rows, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) {
                // Ranked, rows that come are not announced and stay out of view until the next
                // show().
                if (!ranked_)
                    beginInsertRows({}, first, last);
            });
    connect(&rows, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!ranked_)
            endInsertRows();
    });
    connect(&rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&rows, &QAbstractItemModel::modelReset, this, [this] {
        // Leaves ranked_ as it was: if the rows were ranked, nothing shows until show() gives rows
        // again.
        shown_.clear();
        place_.clear();
        endResetModel();
    });
    connect(&rows, &QAbstractItemModel::dataChanged, this, &RankedRows::passChanged);
    connect(&rows, &QAbstractItemModel::headerDataChanged, this,
            &QAbstractItemModel::headerDataChanged);
}

void RankedRows::showAll() {
    // Already unranked, the view has every row and nothing is reset.
    if (ranked_)
        reshow([this] {
            ranked_ = false;
            shown_.clear();
            place_.clear();
        });
}

void RankedRows::show(std::vector<int> rows) {
    if (ranked_ && rows == shown_)
        return; // a verdict that moved nothing: the view stays as it is
    reshow([this, &rows] {
        ranked_ = true;
        shown_.clear();
        // Sized to the list's rows at this moment, so a row that comes later has no place and
        // placeOf gives -1 for it.
        place_.assign(static_cast<std::size_t>(rows_.rows()), -1);
        for (const int row : rows)
            if (row >= 0 && row < rows_.rows() && place_[static_cast<std::size_t>(row)] < 0) {
                place_[static_cast<std::size_t>(row)] = static_cast<int>(shown_.size());
                shown_.push_back(row);
            }
    });
}

void RankedRows::reshow(const std::function<void()>& change) {
    SHARESEEK_ON_WINDOW_THREAD();
    // The selected row, and how far below the view's top it stood; else the row at the top.
    int selected = -1;
    int offset = -1;
    if (const QItemSelectionModel* selection = view_.selectionModel()) {
        const QModelIndexList picked = selection->selectedRows();
        if (!picked.isEmpty()) {
            // Kept as list rows, since the view's row numbers name other rows after the change.
            selected = mapToSource(picked.first()).row();
            // Pixels from the viewport's top; outside 0 to the viewport's height the row was out
            // of view, and the top row is used instead.
            offset = view_.rowViewportPosition(picked.first().row());
        }
    }
    const int top = listRowOf(view_, view_.rowAt(0));
    rows_.publish(); // every row may be given a place
    beginResetModel();
    change();
    endResetModel();
    view_.doItemsLayout(); // the scroll bar's range for the rows now shown

    const int selectedAt = placeOf(selected);
    // A selected row that is no longer shown is not selected again.
    if (selectedAt >= 0 && view_.selectionModel())
        view_.selectionModel()->setCurrentIndex(
            index(selectedAt, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Scrolled so that the row stands where it stood: the bar counts rows or pixels.
    const auto putAt = [this](int place, int offset) {
        const bool pixels = view_.verticalScrollMode() == QAbstractItemView::ScrollPerPixel;
        const int rowHeight = std::max(1, view_.verticalHeader()->defaultSectionSize());
        // Per item, the offset counts in rows: offset 60 with rows 20 high at place 50 sets the
        // bar to 47, so the row stands third from the top.
        view_.verticalScrollBar()->setValue(
            pixels ? view_.verticalHeader()->sectionPosition(place) - offset
                   : place - offset / rowHeight);
    };
    if (selectedAt >= 0 && offset >= 0 && offset < view_.viewport()->height())
        putAt(selectedAt, offset);
    else if (const int topAt = placeOf(top); topAt >= 0)
        putAt(topAt, 0);
    else
        view_.scrollToTop();
}

void RankedRows::columnChanged(int column) {
    const int count = rowCount();
    // An empty view gets no signal, since index(0, column) would be invalid.
    if (count > 0)
        emit dataChanged(index(0, column), index(count - 1, column), {Qt::DisplayRole});
}

void RankedRows::passChanged(const QModelIndex& from, const QModelIndex& to,
                             const QList<int>& roles) {
    if (!ranked_) {
        emit dataChanged(index(from.row(), from.column()), index(to.row(), to.column()), roles);
        return;
    }
    // Ranked, the places are not contiguous, so each row is passed on alone at its place, and rows
    // not shown pass nothing.
    for (int row = from.row(); row <= to.row(); ++row)
        if (const int at = placeOf(row); at >= 0)
            emit dataChanged(index(at, from.column()), index(at, to.column()), roles);
}

int RankedRows::placeOf(int row) const {
    if (row < 0)
        return -1;
    // Unranked, a row's place is its own number, if the list has that row.
    if (!ranked_)
        return row < rows_.rowCount() ? row : -1;
    return row < static_cast<int>(place_.size()) ? place_[static_cast<std::size_t>(row)] : -1;
}

QModelIndex RankedRows::index(int row, int column, const QModelIndex& parent) const {
    // hasIndex bounds the row by rowCount, so a place past the shown rows gives an invalid index.
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

int RankedRows::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return ranked_ ? static_cast<int>(shown_.size()) : rows_.rowCount();
}

int RankedRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.columnCount();
}

QVariant RankedRows::data(const QModelIndex& index, int role) const {
    const QModelIndex row = mapToSource(index);
    if (!row.isValid())
        return {};
    // A reading that gives an invalid QVariant leaves the list's own cell.
    if (reading_)
        if (QVariant read = reading_(row.row(), row.column(), role); read.isValid())
            return read;
    return rows_.data(row, role);
}

QVariant RankedRows::headerData(int section, Qt::Orientation orientation, int role) const {
    return rows_.headerData(section, orientation, role);
}

QModelIndex RankedRows::mapToSource(const QModelIndex& proxy) const {
    // An index from any other model maps to nothing.
    if (!proxy.isValid() || proxy.model() != this)
        return {};
    if (!ranked_)
        return rows_.index(proxy.row(), proxy.column());
    if (proxy.row() >= static_cast<int>(shown_.size()))
        return {};
    return rows_.index(shown_[static_cast<std::size_t>(proxy.row())], proxy.column());
}

QModelIndex RankedRows::mapFromSource(const QModelIndex& source) const {
    if (!source.isValid())
        return {};
    const int at = placeOf(source.row());
    // A list row that is not shown gives an invalid index, so the view has nothing to redraw for
    // it.
    return at < 0 ? QModelIndex() : index(at, source.column());
}

int listRowOf(const QTableView& view, int row) {
    if (row < 0)
        return -1;
    // Any proxy on the view maps the row back; a view without one shows the list's rows directly.
    if (const auto* ranked = qobject_cast<const QAbstractProxyModel*>(view.model()))
        return ranked->mapToSource(ranked->index(row, 0)).row();
    return row;
}

QModelIndex shownIndexOf(const QTableView& view, const QModelIndex& listIndex) {
    if (const auto* ranked = qobject_cast<const QAbstractProxyModel*>(view.model()))
        return ranked->mapFromSource(listIndex);
    return listIndex;
}

} // namespace shareseek
