/*
 * Lays out the 频道 window: an editable box of names above the health table, with 移除失效频道 and the
 * confirm buttons under them. What the window gives back comes from the box, read through
 * channelNamesOf, and from the table's boxes; only dropDeadChannels ties the two together, and
 * editing the box does not change the table's rows.
 */
#include "ui/qt/channels_dialog.h"

#include "sources/channel_page.h"
#include "ui/channel_list.h"
#include "ui/qt/channel_health_view.h"
#include "ui/qt/dialog_buttons.h"
#include "ui/qt/qt_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace shareseek {

ChannelsDialog::ChannelsDialog(const std::vector<std::string>& channels,
                               const std::vector<ChannelHealth>& health, std::int64_t now,
                               QWidget* parent)
    : QDialog(parent), list_(new QPlainTextEdit(this)),
      health_(new ChannelHealthView(channels, health, now, this)),
      dropDead_(new QPushButton(qs(u8"移除失效频道"), this)) {
    setWindowTitle(qs(u8"频道"));
    setObjectName(QStringLiteral("频道"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(
        qs(u8"每行一个公开频道的名字（如 yunpanx），搜索时读取它们的公开预览页："), this);
    hint->setWordWrap(true);
    hint->setTextFormat(Qt::PlainText);
    layout->addWidget(hint);
    list_->setPlainText(QString::fromStdString(channelListText(channels)));
    // The box gets one share of spare height and the table two.
    layout->addWidget(list_, 1);
    auto* healthHint = new QLabel(
        qs(u8"各频道的状况（最近 %1 次搜索都失败或一个月没有结果的为失效，搜索时跳过，勾选"
           u8"“保留”则照常搜索）：")
            .arg(deadAfterFailures),
        this);
    healthHint->setWordWrap(true);
    healthHint->setTextFormat(Qt::PlainText);
    layout->addWidget(healthHint);
    layout->addWidget(health_, 2);
    auto* row = new QHBoxLayout;
    row->addWidget(dropDead_);
    row->addStretch();
    row->addWidget(confirmButtons(*this));
    layout->addLayout(row);
    QObject::connect(dropDead_, &QPushButton::clicked, this, [this] { dropDeadChannels(); });
    resize(760, 560);
}

std::vector<std::string> ChannelsDialog::channels() const {
    // Read from the box as it is now, with the user's unsaved edits.
    return channelNamesOf(list_->toPlainText().toStdString());
}

std::map<std::string, bool> ChannelsDialog::keptChannels() const {
    return health_->keptChannels();
}

void ChannelsDialog::dropDeadChannels() {
    // The boxes as ticked now decide, so a channel just ticked 保留 stays.
    const std::vector<std::string> drop = health_->droppable();
    std::vector<std::string> left = channels();
    std::erase_if(left, [&](const std::string& name) {
        return std::find(drop.begin(), drop.end(), name) != drop.end();
    });
    // The box is rewritten from its own parsed names, one a line, so lines that name no channel
    // are gone from it too.
    list_->setPlainText(QString::fromStdString(channelListText(left)));
    health_->removeChannels(drop);
}

} // namespace shareseek
