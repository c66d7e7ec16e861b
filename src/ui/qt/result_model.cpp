#include "ui/qt/result_model.h"

#include "ui/qt/qt_text.h"
#include "ui/qt/result_columns.h"
#include "ui/qt/window_thread.h"

namespace shareseek {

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
    if (!index.isValid() || index.row() >= published_)
        return {};
    if (role == Qt::DisplayRole)
        return cell(index.row(), index.column());
    if (role == Qt::ToolTipRole) {
        const ResultColumn* shown = resultColumn(index.column());
        const QString text = cell(index.row(), index.column());
        if (shown && shown->tooltip && !text.isEmpty())
            return text;
    }
    return {};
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
    if (!publishTimer_.isActive())
        publishTimer_.start();
    return rows() - 1;
}

void ResultModel::publish() {
    SHARESEEK_ON_WINDOW_THREAD();
    publishTimer_.stop();
    if (published_ == rows())
        return;
    beginInsertRows({}, published_, rows() - 1);
    published_ = rows();
    endInsertRows();
}

void ResultModel::setCell(int row, int column, const QString& text) {
    SHARESEEK_ON_WINDOW_THREAD();
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= column::count)
        return;
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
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

void ResultModel::clear() {
    SHARESEEK_ON_WINDOW_THREAD();
    beginResetModel();
    publishTimer_.stop();
    rows_.clear();
    published_ = 0;
    endResetModel();
}

} // namespace shareseek
