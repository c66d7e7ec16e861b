#include "ui/qt/channels_dialog.h"

#include "sources/channel_page.h"
#include "ui/channel_list.h"
#include "ui/qt/qt_text.h"

#include <QDialogButtonBox>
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
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(qs(u8"确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(qs(u8"取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(320, 360);
}

std::vector<std::string> ChannelsDialog::channels() const {
    return channelNamesOf(list_->toPlainText().toStdString());
}

} // namespace shareseek
