#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QMenuBar;
class QWidget;

namespace shareseek {

class DesktopServices;
struct NetworkChoice;
struct SearchSession;

// "网络设置" on the menu bar: the proxy for channel pages and link checks, and whether the
// engines use it too.
class NetworkMenu {
public:
    // Adds the item at the bar's end.
    explicit NetworkMenu(QMenuBar& bar);

    QAction* networkSettingsAction() const { return item_; }

    // What a choice changes, given the choice.
    using Apply = std::function<void(const NetworkChoice&)>;
    // Applies the choice the settings file keeps; from then on the item opens the window over
    // `parent`, and each confirmed choice is applied and kept.
    void bind(std::shared_ptr<SearchSession> session, const QString& settingsFile,
              DesktopServices& desktop, QWidget* parent, Apply apply);
    // Sets the proxy (empty: none), for the engines too when `forEngines`, and keeps both for
    // the next run. False, changing nothing, for a text that names no proxy.
    bool setProxy(const std::string& text, bool forEngines);
    // The "网络设置" window: asks for the proxy and whether engines use it.
    void askForProxy();

private:
    QAction* item_ = nullptr;
    std::shared_ptr<SearchSession> session_;
    QString settingsFile_;
    DesktopServices* desktop_ = nullptr;
    QWidget* parent_ = nullptr;
    Apply apply_;
};

} // namespace shareseek
