#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace shareseek {

// The "网络设置" window: the proxy address, whether the engines go through it too, 确定 and
// 取消.
class NetworkSettingsDialog : public QDialog {
public:
    NetworkSettingsDialog(const QString& proxy, bool forEngines, QWidget* parent = nullptr);
    QLineEdit* proxyBox() const { return proxy_; }
    QCheckBox* enginesBox() const { return engines_; }

private:
    QLineEdit* proxy_;
    QCheckBox* engines_;
};

} // namespace shareseek
