/*
 * Builds the 频道 window's table from the listed channels and the remembered health records, one row
 * for each listed channel, and reads the 保留 boxes back. A channel with no record shows 未搜索过 with
 * empty values; one with a record is judged by isDead at `now`, and that verdict is kept by name
 * in dead_ for droppable. Sorting is turned on only after every row is filled, since a sorting
 * table moves rows while items are set.
 */
#include "ui/qt/channel_health_view.h"

#include "ui/qt/qt_text.h"

#include <QBrush>
#include <QDateTime>
#include <QHeaderView>

#include <algorithm>

namespace shareseek {
namespace {

// Cells are read-only; the 保留 box is the only thing the user changes.
QTableWidgetItem* textItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// A number that sorts as one.
QTableWidgetItem* numberItem(int number) {
    // Stored as an int in the display role, so 10 sorts after 9 rather than after 1.
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, number);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString momentText(std::int64_t seconds) {
    // Zero or less means the channel never answered; otherwise local time as year-month-day
    // hour:minute.
    if (seconds <= 0)
        return qs(u8"从未");
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// {3, 0, 12} gives "3, 0, 12"; no rows give an empty string.
QString rowsText(const std::vector<int>& rows) {
    QStringList parts;
    for (const int n : rows)
        parts << QString::number(n);
    return parts.join(QStringLiteral(", "));
}

} // namespace

ChannelHealthView::ChannelHealthView(const std::vector<std::string>& channels,
                                     const std::vector<ChannelHealth>& health, std::int64_t now,
                                     QWidget* parent)
    : QTableWidget(static_cast<int>(channels.size()), Column::count, parent) {
    setObjectName(QStringLiteral("频道状况"));
    setHorizontalHeaderLabels({qs(u8"频道"), qs(u8"状态"), qs(u8"最近有回应"),
                               qs(u8"最近几次的结果数"), qs(u8"连续失败"), qs(u8"最近的失败"),
                               qs(u8"保留")});
    int row = 0;
    for (const std::string& channel : channels) {
        // The first record whose name matches is used.
        const auto found = std::find_if(health.begin(), health.end(), [&](const ChannelHealth& h) {
            return h.channel == channel;
        });
        const ChannelHealth known =
            found == health.end() ? ChannelHealth{.channel = channel} : *found;
        // A channel without a record is never dead, so it is never droppable.
        const bool dead = found != health.end() && isDead(known, now);
        dead_[channel] = dead;
        setItem(row, name, textItem(QString::fromStdString(channel)));
        setItem(row, state,
                textItem(found == health.end() ? qs(u8"未搜索过")
                         : dead                ? qs(u8"失效")
                                               : qs(u8"正常")));
        setItem(row, lastAnswered, textItem(momentText(known.lastAnswered)));
        setItem(row, recentRows, textItem(rowsText(known.recentRows)));
        setItem(row, failures, numberItem(known.failuresInARow));
        setItem(row, lastFailure, textItem(QString::fromStdString(known.lastFailure)));
        auto* keep = textItem(QString());
        keep->setFlags(keep->flags() | Qt::ItemIsUserCheckable);
        keep->setCheckState(known.kept ? Qt::Checked : Qt::Unchecked);
        setItem(row, kept, keep);
        // Dead rows are coloured red in every column.
        if (dead)
            for (int column = 0; column < Column::count; ++column)
                item(row, column)->setForeground(QBrush(QColor(0xB0, 0x20, 0x20)));
        ++row;
    }
    setSortingEnabled(true);
    // Ascending by name, so rows no longer follow the list's order.
    sortItems(name);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(lastFailure, QHeaderView::Stretch);
    resizeColumnsToContents();
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

std::map<std::string, bool> ChannelHealthView::keptChannels() const {
    std::map<std::string, bool> kept;
    // Keyed by name: a name in two rows keeps the later row's box.
    for (int row = 0; row < rowCount(); ++row)
        kept[item(row, name)->text().toStdString()] =
            item(row, Column::kept)->checkState() == Qt::Checked;
    return kept;
}

std::vector<std::string> ChannelHealthView::droppable() const {
    std::vector<std::string> drop;
    for (const auto& [channel, kept] : keptChannels())
        if (!kept && dead_.at(channel))
            drop.push_back(channel);
    return drop;
}

void ChannelHealthView::removeChannels(const std::vector<std::string>& channels) {
    // Goes from the last row up, so taking a row out never shifts a row not yet looked at; dead_
    // keeps the names taken out.
    for (int row = rowCount() - 1; row >= 0; --row)
        if (std::find(channels.begin(), channels.end(), item(row, name)->text().toStdString()) !=
            channels.end())
            removeRow(row);
}

} // namespace shareseek
