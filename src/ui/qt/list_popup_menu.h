#pragma once

class QAction;
class QMenu;
class QWidget;

namespace shareseek {

class ResultListCommands;

// 菜单2, the result lists' popup menu: 打开资源地址, 复制地址, 复制标题, 全部导出; after them
// 复制链接和提取码, 打开分享页, 导出 CSV, 导出 JSON; then 分享内容… and the two items it
// lends from 链接检查.
class ListPopupMenu {
public:
    // Never on the menu bar: a menu of `parent` of its own.
    ListPopupMenu(QWidget& parent, QAction* checkLink, QAction* checkAllLinks);

    QMenu* menu() const { return menu_; }
    QAction* openAddressAction() const { return openAddress_; }
    QAction* copyAddressAction() const { return copyAddress_; }
    QAction* copyTitleAction() const { return copyTitle_; }
    QAction* exportAllAction() const { return exportAll_; }
    QAction* copyLinkAndCodeAction() const { return copyLinkAndCode_; }
    QAction* openSharePageAction() const { return openSharePage_; }
    QAction* exportCsvAction() const { return exportCsv_; }
    QAction* exportJsonAction() const { return exportJson_; }
    QAction* shareContentsAction() const { return shareContents_; }

    // Each of its own items runs its command.
    void bind(ResultListCommands& commands);

private:
    QMenu* menu_ = nullptr;
    QAction* openAddress_ = nullptr;
    QAction* copyAddress_ = nullptr;
    QAction* copyTitle_ = nullptr;
    QAction* exportAll_ = nullptr;
    QAction* copyLinkAndCode_ = nullptr;
    QAction* openSharePage_ = nullptr;
    QAction* exportCsv_ = nullptr;
    QAction* exportJson_ = nullptr;
    QAction* shareContents_ = nullptr;
};

} // namespace shareseek
