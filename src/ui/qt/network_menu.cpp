/*
 * Adds "网络设置" to the menu bar, then, once bound, applies the proxy choice kept in an INI settings
 * file and opens the settings window on each trigger. The window starts from the session's current
 * choice, and the typed text goes through setProxy, which checks it, applies it through the
 * callback and writes it back. bind must come before setProxy or askForProxy, which rely on the
 * callback, session and file it stores.
 */
#include "ui/qt/network_menu.h"

#include "seams/desktop_services.h"
#include "search/search_session.h"
#include "text/codepage.h"
#include "ui/proxy_setting.h"
#include "ui/qt/network_settings_dialog.h"
#include "ui/qt/qt_text.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>

namespace shareseek {

NetworkMenu::NetworkMenu(QMenuBar& bar) : item_(bar.addAction(qs(u8"网络设置"))) {}

void NetworkMenu::bind(std::shared_ptr<SearchSession> session, const QString& settingsFile,
                       DesktopServices& desktop, QWidget* parent, Apply apply) {
    session_ = std::move(session);
    settingsFile_ = settingsFile;
    desktop_ = &desktop;
    parent_ = parent;
    apply_ = std::move(apply);
    const QSettings settings(settingsFile_, QSettings::IniFormat);
    apply_(
        {.proxy = proxyOf(settings.value(QStringLiteral("network/proxy")).toString().toStdString()),
         .forEngines = settings.value(QStringLiteral("network/engines"), false).toBool()});
    QObject::connect(item_, &QAction::triggered, parent, [this] { askForProxy(); });
}

bool NetworkMenu::setProxy(const std::string& text, bool forEngines) {
    const std::optional<std::string> proxy = proxyOf(text);
    // Text that is empty or only spaces and tabs is accepted and sets no proxy; any other text
    // proxyOf rejects returns false before anything is applied or saved.
    if (!proxy && text.find_first_not_of(" \t") != std::string::npos)
        return false;
    apply_({.proxy = proxy, .forEngines = forEngines});
    QSettings settings(settingsFile_, QSettings::IniFormat);
    // No proxy is saved as an empty string.
    settings.setValue(QStringLiteral("network/proxy"), QString::fromStdString(proxy.value_or("")));
    settings.setValue(QStringLiteral("network/engines"), forEngines);
    return true;
}

void NetworkMenu::askForProxy() {
    // The window is seeded from the session's live choice, not from the settings file.
    const NetworkChoice network = session_->network.get();
    NetworkSettingsDialog dialog(QString::fromStdString(network.proxy.value_or("")),
                                 network.forEngines, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string text = dialog.proxyBox()->text().toStdString();
    if (!setProxy(text, dialog.enginesBox()->isChecked()))
        desktop_->showMessage(literal(u8"代理地址无效：") + utf8ToText(text));
}

} // namespace shareseek
