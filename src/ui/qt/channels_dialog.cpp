#include "ui/qt/channels_dialog.h"

#include "sources/channel_page.h"
#include "ui/channel_list.h"
#include "ui/qt/dialog_buttons.h"
#include "ui/qt/qt_text.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace shareseek {

ChannelsDialog::ChannelsDialog(const std::vector<std::string>& channels, QWidget* parent)
    : QDialog(parent), list_(new QPlainTextEdit(this)) {
    setWindowTitle(qs(u8"频道"));
    setObjectName(QStringLiteral("频道"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(
        qs(u8"每行一个公开频道的名字（如 yunpanx），搜索时读取它们的公开预览页："), this);
    hint->setWordWrap(true);
    hint->setTextFormat(Qt::PlainText);
    layout->addWidget(hint);
    list_->setPlainText(QString::fromStdString(channelListText(channels)));
    layout->addWidget(list_);
    layout->addWidget(confirmButtons(*this));
    resize(320, 360);
}

std::vector<std::string> ChannelsDialog::channels() const {
    return channelNamesOf(list_->toPlainText().toStdString());
}

} // namespace shareseek
