/*
 * Builds the "网络设置" window as one vertical column: a wrapped hint, the proxy box prefilled with
 * `proxy`, the engines box ticked from `forEngines`, and the confirm buttons. Callers read the box
 * and the tick back after exec().
 */
#include "ui/qt/network_settings_dialog.h"

#include "ui/qt/dialog_buttons.h"
#include "ui/qt/qt_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace shareseek {

NetworkSettingsDialog::NetworkSettingsDialog(const QString& proxy, bool forEngines, QWidget* parent)
    : QDialog(parent), proxy_(new QLineEdit(proxy, this)),
      engines_(new QCheckBox(qs(u8"搜索引擎也经此代理"), this)) {
    setWindowTitle(qs(u8"网络设置"));
    setObjectName(QStringLiteral("网络设置"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(qs(u8"代理地址，用于读取频道和检查链接（如 127.0.0.1:7890 或 "
                               u8"socks5h://127.0.0.1:7890，留空则不用代理）："),
                            this);
    hint->setWordWrap(true);
    // Plain text keeps the hint from being read as markup.
    hint->setTextFormat(Qt::PlainText);
    layout->addWidget(hint);
    layout->addWidget(proxy_);
    engines_->setChecked(forEngines);
    layout->addWidget(engines_);
    layout->addWidget(confirmButtons(*this));
    resize(420, 140);
}

} // namespace shareseek
