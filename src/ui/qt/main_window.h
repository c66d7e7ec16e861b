#pragma once

#include "seams/control_names.h"

#include <QMainWindow>

#include <map>
#include <string>
#include <string_view>

class QMenu;
class QAction;
class QTableView;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace shareseek {

class ResultModel;

// The main window: every control at its place, captions and initial states. It draws and
// reports input; what the input does is for the handlers it is wired to.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The client area below the menu bar, which holds every control.
    static constexpr QSize clientSize{691, 512};

    explicit MainWindow(const QString& caption);

    // A control by its name, nullptr for an unknown one.
    QWidget* control(ControlName name) const;
    QTableView* list(ControlName name) const;
    ResultModel* model(ControlName name) const;
    QCheckBox* checkBox(ControlName name) const;

    QPushButton* searchButton() const { return searchButton_; }
    QPushButton* randomButton() const { return randomButton_; }
    QLineEdit* filterBox() const { return filterBox_; }
    QToolButton* filterButton() const { return filterButton_; }
    // The items of 菜单2: 打开资源地址, 复制地址, 复制标题, 全部导出.
    QMenu* popupMenu() const { return popupMenu_; }
    QAction* openAddressAction() const { return openAddress_; }
    QAction* copyAddressAction() const { return copyAddress_; }
    QAction* copyTitleAction() const { return copyTitle_; }
    QAction* exportAllAction() const { return exportAll_; }
    // After them: 复制链接和提取码, 打开分享页, 导出 CSV, 导出 JSON.
    QAction* copyLinkAndCodeAction() const { return copyLinkAndCode_; }
    QAction* openSharePageAction() const { return openSharePage_; }
    QAction* exportCsvAction() const { return exportCsv_; }
    QAction* exportJsonAction() const { return exportJson_; }
    // Then 检查链接 and 检查全部链接, which the 链接检查 menu holds too, with 自动检查链接 and
    // 只看有效链接 (both checkable).
    QAction* checkLinkAction() const { return checkLink_; }
    QAction* checkAllLinksAction() const { return checkAllLinks_; }
    QAction* automaticChecksAction() const { return automaticChecks_; }
    QAction* aliveOnlyAction() const { return aliveOnly_; }
    QAction* checkUpdateAction() const { return checkUpdate_; }
    // "搜索引擎": one checkable item an engine (only one checked), then
    // 要求验证时改用其他引擎.
    QMenu* enginesMenu() const { return engines_; }
    QAction* engineAction(std::string_view name) const;
    QAction* fallBackAction() const { return fallBack_; }
    // "频道": 搜索频道 (checkable) and 编辑频道….
    QAction* searchChannelsAction() const { return searchChannels_; }
    QAction* editChannelsAction() const { return editChannels_; }
    // "网络设置" on the menu bar.
    QAction* networkSettingsAction() const { return networkSettings_; }
    // "搜索状态" on the menu bar.
    QAction* searchStatusAction() const { return searchStatus_; }

    // The popup menu of the result lists, its corner 3 pixels right of and below the pointer.
    void showPopupMenu();
    // Tells the view of `row` now and paints its cells with the next frame, if they are in view.
    void repaintRow(ControlName list, int row);

signals:
    void keywordKeyPressed(int keyCode);
    void fullListDoubleClicked();
    void listRightClicked();
    void closing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    template <class W> W* place(W* widget, ControlName name, QRect geometry);
    void buildTopRow(QWidget* client);
    void buildSites(QWidget* client);
    void buildFilter(QWidget* client);
    QTableView* buildList(QWidget* client, ControlName name);
    void buildMenus();

    std::map<ControlName, QWidget*> controls_;
    std::map<ControlName, ResultModel*> models_;
    QPushButton* searchButton_ = nullptr;
    QPushButton* randomButton_ = nullptr;
    QLineEdit* keywordBox_ = nullptr;
    QLineEdit* filterBox_ = nullptr;
    QToolButton* filterButton_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    QAction* openAddress_ = nullptr;
    QAction* copyAddress_ = nullptr;
    QAction* copyTitle_ = nullptr;
    QAction* exportAll_ = nullptr;
    QAction* copyLinkAndCode_ = nullptr;
    QAction* openSharePage_ = nullptr;
    QAction* exportCsv_ = nullptr;
    QAction* exportJson_ = nullptr;
    QAction* checkLink_ = nullptr;
    QAction* checkAllLinks_ = nullptr;
    QAction* automaticChecks_ = nullptr;
    QAction* aliveOnly_ = nullptr;
    QAction* checkUpdate_ = nullptr;
    QAction* searchStatus_ = nullptr;
    QMenu* engines_ = nullptr;
    std::map<std::string, QAction*, std::less<>> engineActions_;
    QAction* fallBack_ = nullptr;
    QAction* searchChannels_ = nullptr;
    QAction* editChannels_ = nullptr;
    QAction* networkSettings_ = nullptr;
};

// The window caption, with the forum host.
QString mainWindowCaption(std::string_view forumHost);

} // namespace shareseek
