/*
 * Holds every result row as a fixed array of cell texts, with a shared details pointer kept beside
 * it, while the view is told only of the first published_ rows. appendRow grows both vectors and
 * arms a one-shot timer. publish, fired by that timer or called directly, announces all
 * unannounced rows in one insertion. setCell and setDetails change any row but signal the view
 * only for rows it already knows, and clear drops everything at once, including any pending
 * publish.
 */
#include "ui/qt/result_model.h"

#include "ui/qt/qt_text.h"
#include "ui/qt/result_columns.h"
#include "ui/qt/window_thread.h"

namespace shareseek {

// The timer is single-shot, so a burst of appends waits publishDelayMs from the first one and is
// then published together.
ResultModel::ResultModel(QObject* parent) : QAbstractTableModel(parent) {
    publishTimer_.setSingleShot(true);
    publishTimer_.setInterval(publishDelayMs);
    connect(&publishTimer_, &QTimer::timeout, this, &ResultModel::publish);
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : published_;
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column::count;
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    // Rows appended but not yet published read as empty here, even though cell can already return
    // their text.
    if (!index.isValid() || index.row() >= published_)
        return {};
    if (role == Qt::DisplayRole)
        return cell(index.row(), index.column());
    if (role == Qt::ToolTipRole)
        return toolTip(index.row(), index.column());
    if (role == Qt::TextAlignmentRole &&
        (index.column() == column::大小 || index.column() == column::文件))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// Joins the column's own text, used only for columns whose ResultColumn has tooltip set, with the
// share name line. Text "abc" and name X give "abc", a newline, then 分享名：X; either part alone is
// returned without the newline.
QVariant ResultModel::toolTip(int row, int column) const {
    const ResultColumn* shown = resultColumn(column);
    const QString text = cell(row, column);
    // The share's own name tells more than the page's title: on the whole row, under the
    // cell's own text where that is its tooltip.
    const ShareDetails* held = details(row).get();
    const QString name = held && !held->name.empty()
                             ? qs(u8"分享名：") + QString::fromStdString(held->name)
                             : QString();
    const QString own = shown && shown->tooltip ? text : QString();
    if (own.isEmpty() || name.isEmpty())
        return own.isEmpty() && name.isEmpty() ? QVariant() : QVariant(own + name);
    return QVariant(own + QLatin1Char('\n') + name);
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const ResultColumn* shown = resultColumn(section);
    return shown ? qs(shown->title) : QVariant();
}

int ResultModel::appendRow() {
    SHARESEEK_ON_WINDOW_THREAD();
    rows_.emplace_back();
    details_.emplace_back();
    // A running timer is not restarted, so a steady stream of appends is still published at least
    // every publishDelayMs.
    if (!publishTimer_.isActive())
        publishTimer_.start();
    return rows() - 1;
}

void ResultModel::publish() {
    SHARESEEK_ON_WINDOW_THREAD();
    publishTimer_.stop();
    if (published_ == rows())
        return;
    // With published_ at 3 and seven rows, this announces rows 3 to 6 as one insertion.
    beginInsertRows({}, published_, rows() - 1);
    published_ = rows();
    endInsertRows();
}

void ResultModel::setCell(int row, int column, const QString& text) {
    SHARESEEK_ON_WINDOW_THREAD();
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= column::count)
        return;
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    // Unpublished rows send nothing; the view reads their text when publish inserts them.
    if (row < published_) {
        const QModelIndex changed = index(row, column);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

QString ResultModel::cell(int row, int column) const {
    SHARESEEK_ON_WINDOW_THREAD();
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= column::count)
        return {};
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void ResultModel::setDetails(int row, std::shared_ptr<const ShareDetails> details) {
    SHARESEEK_ON_WINDOW_THREAD();
    if (row < 0 || row >= rows())
        return;
    details_[static_cast<std::size_t>(row)] = std::move(details);
    if (row < published_)
        emit dataChanged(index(row, column::大小), index(row, column::文件), {Qt::ToolTipRole});
}

const std::shared_ptr<const ShareDetails>& ResultModel::details(int row) const {
    // A static empty pointer lets an out-of-range row still get a reference to return.
    static const std::shared_ptr<const ShareDetails> none;
    return row >= 0 && row < rows() ? details_[static_cast<std::size_t>(row)] : none;
}

void ResultModel::clear() {
    SHARESEEK_ON_WINDOW_THREAD();
    // The reset wraps the clearing so the view drops every row at once, and stopping the timer
    // cancels any pending publish.
    beginResetModel();
    publishTimer_.stop();
    rows_.clear();
    details_.clear();
    published_ = 0;
    endResetModel();
}

} // namespace shareseek
