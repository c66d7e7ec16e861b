/*
 * Builds the result lists' popup menu and binds its own items to ResultListCommands. The
 * constructor adds the items in their shown order and appends the two link-check actions lent by
 * the caller. bind connects every item the menu created except shareContents_. Neither the
 * borrowed actions nor shareContents_ get a connection here.
 */
#include "ui/qt/list_popup_menu.h"

#include "ui/qt/qt_text.h"
#include "ui/result_list_commands.h"

#include <QMenu>

namespace shareseek {

ListPopupMenu::ListPopupMenu(QWidget& parent, QAction* checkLink, QAction* checkAllLinks)
    : menu_(new QMenu(qs(u8"菜单2"), &parent)) {
    menu_->setObjectName(QStringLiteral("菜单2"));
    openAddress_ = menu_->addAction(qs(u8"打开资源地址"));
    copyAddress_ = menu_->addAction(qs(u8"复制地址"));
    copyTitle_ = menu_->addAction(qs(u8"复制标题"));
    exportAll_ = menu_->addAction(qs(u8"全部导出"));
    // What we learn of each row's share, after the system's own items.
    menu_->addSeparator();
    copyLinkAndCode_ = menu_->addAction(qs(u8"复制链接和提取码"));
    openSharePage_ = menu_->addAction(qs(u8"打开分享页"));
    exportCsv_ = menu_->addAction(qs(u8"导出 CSV"));
    exportJson_ = menu_->addAction(qs(u8"导出 JSON"));
    menu_->addSeparator();
    shareContents_ = menu_->addAction(qs(u8"分享内容…"));
    // Added but not owned. Their triggers are not wired by bind.
    menu_->addAction(checkLink);
    menu_->addAction(checkAllLinks);
}

void ListPopupMenu::bind(ResultListCommands& commands) {
    // Takes a pointer to a ResultListCommands member function and connects the item to call it.
    // commands is captured by reference, so it must outlive the menu's connections.
    const auto run = [this, &commands](QAction* item, auto command) {
        QObject::connect(item, &QAction::triggered, menu_,
                         [&commands, command] { (commands.*command)(); });
    };
    run(openAddress_, &ResultListCommands::openAddress);
    run(copyAddress_, &ResultListCommands::copyAddress);
    run(copyTitle_, &ResultListCommands::copyTitle);
    run(exportAll_, &ResultListCommands::exportAll);
    run(copyLinkAndCode_, &ResultListCommands::copyLinkAndCode);
    run(openSharePage_, &ResultListCommands::openSharePage);
    // These two share one command and differ only in the table form passed.
    QObject::connect(exportCsv_, &QAction::triggered, menu_,
                     [&commands] { commands.exportTable(TableForm::csv); });
    QObject::connect(exportJson_, &QAction::triggered, menu_,
                     [&commands] { commands.exportTable(TableForm::json); });
}

} // namespace shareseek
