#pragma once

#include <QString>

class QAction;
class QLabel;
class QMenuBar;

namespace shareseek {

class MainWindow;
class RowChecks;

// "链接检查": 检查链接, 检查全部链接, then 自动检查链接 (on by default) and 只看有效链接
// (both checkable); and, at the bar's end, how far the checks are.
class CheckMenu {
public:
    // Adds the menu at the bar's end and the progress label in its corner.
    explicit CheckMenu(QMenuBar& bar);

    QAction* checkLinkAction() const { return checkLink_; }
    QAction* checkAllLinksAction() const { return checkAll_; }
    QAction* automaticChecksAction() const { return automatic_; }
    QAction* aliveOnlyAction() const { return aliveOnly_; }
    QLabel* progressLabel() const { return progress_; }

    // Every item usable or not: off while checks are.
    void enable(bool on);
    // The items ask `checks`, whether rows are checked by themselves is kept in the settings
    // file, and 只看有效链接 filters both lists of `window`.
    void bind(RowChecks& checks, const QString& settingsFile, MainWindow& window);

private:
    QAction* checkLink_ = nullptr;
    QAction* checkAll_ = nullptr;
    QAction* automatic_ = nullptr;
    QAction* aliveOnly_ = nullptr;
    QLabel* progress_ = nullptr;
};

} // namespace shareseek
