#include "ui/qt/check_menu.h"

#include "seams/control_names.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/share_filters.h"
#include "ui/row_checks.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

namespace shareseek {

using namespace control;

namespace {
// Room between the progress's last character and the window's right edge.
constexpr int edgeMargin = 6;
} // namespace

CheckMenu::CheckMenu(QMenuBar& bar) {
    QMenu* menu = bar.addMenu(qs(u8"链接检查"));
    checkLink_ = menu->addAction(qs(u8"检查链接"));
    checkAll_ = menu->addAction(qs(u8"检查全部链接"));
    menu->addSeparator();
    automatic_ = menu->addAction(qs(u8"自动检查链接"));
    automatic_->setCheckable(true);
    automatic_->setChecked(true);
    aliveOnly_ = menu->addAction(qs(u8"只看有效链接"));
    aliveOnly_->setCheckable(true);
    // How far the checks are, at the bar's end: a label of fixed width, so that its text
    // never moves anything, and clear of the window's edge.
    progress_ = new QLabel(&bar);
    progress_->setObjectName(qs(标签_检查));
    progress_->setTextFormat(Qt::PlainText);
    progress_->setContentsMargins(0, 0, edgeMargin, 0);
    progress_->setFixedWidth(progress_->fontMetrics().horizontalAdvance(qs(u8"已检查 0000/0000")) +
                             8 + edgeMargin);
    progress_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar.setCornerWidget(progress_, Qt::TopRightCorner);
}

void CheckMenu::enable(bool on) {
    for (QAction* action : {checkLink_, checkAll_, automatic_, aliveOnly_})
        action->setEnabled(on);
}

void CheckMenu::bind(RowChecks& checks, const QString& settingsFile, MainWindow& window) {
    // Whether rows are checked by themselves is the user's choice, kept between runs.
    const QString automaticKey = QStringLiteral("checks/automatic");
    const bool automatic =
        QSettings(settingsFile, QSettings::IniFormat).value(automaticKey, true).toBool();
    automatic_->setChecked(automatic);
    checks.setAutomatic(automatic);
    QObject::connect(automatic_, &QAction::toggled, &window,
                     [&checks, automaticKey, settingsFile](bool on) {
                         checks.setAutomatic(on);
                         QSettings(settingsFile, QSettings::IniFormat).setValue(automaticKey, on);
                     });
    QObject::connect(checkLink_, &QAction::triggered, &window,
                     [&checks] { checks.checkSelected(); });
    QObject::connect(checkAll_, &QAction::triggered, &window, [&checks] { checks.checkAll(); });
    ShareFilters& filters = window.shareFilters();
    QObject::connect(aliveOnly_, &QAction::toggled, &filters,
                     [&filters](bool on) { filters.setAliveOnly(on); });
}

} // namespace shareseek
