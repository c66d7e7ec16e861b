#pragma once

#include "seams/control_names.h"

#include <QMainWindow>

#include <map>
#include <memory>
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

class ChannelMenu;
class ServiceMenu;
class ColumnChooser;
class CheckMenu;
class EngineMenu;
class ListPopupMenu;
class NetworkMenu;
class ResultModel;
class SortMenu;
class ShareContentsOpener;
class ShareFilters;

// The main window: every control at its place, captions and initial states. It draws and
// reports input; what the input does is for the handlers it is wired to.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The client area below the menu bar at the default size, the least it has.
    static constexpr QSize clientSize{691, 512};

    explicit MainWindow(const QString& caption);
    ~MainWindow() override;

    // A control by its name, nullptr for an unknown one.
    QWidget* control(ControlName name) const;
    QTableView* list(ControlName name) const;
    ResultModel* model(ControlName name) const;
    QCheckBox* checkBox(ControlName name) const;

    QPushButton* searchButton() const { return searchButton_; }
    QPushButton* randomButton() const { return randomButton_; }
    QLineEdit* filterBox() const { return filterBox_; }
    QToolButton* filterButton() const { return filterButton_; }
    QAction* checkUpdateAction() const { return checkUpdate_; }
    // "搜索状态" on the menu bar.
    QAction* searchStatusAction() const { return searchStatus_; }

    // The menus, each built and wired in a file of its own.
    ListPopupMenu& listPopupMenu() const { return *popup_; }
    EngineMenu& engineMenu() const { return *engines_; }
    ChannelMenu& channelMenu() const { return *channels_; }
    ServiceMenu& serviceMenu() const { return *services_; }
    CheckMenu& checkMenu() const { return *checks_; }
    NetworkMenu& networkMenu() const { return *network_; }
    SortMenu& sortMenu() const { return *sort_; }
    // The columns of both lists, and the header's popup menu that chooses them.
    ColumnChooser& columnChooser() const { return *columns_; }
    // The size and kind filters beside the result count, and 只看有效链接's filter with them.
    ShareFilters& shareFilters() const { return *filters_; }
    // "分享内容…": the window of what the selected row's share holds.
    ShareContentsOpener& shareContents() const { return *contents_; }

    // Their items by name, for those who look at one item.
    QMenu* popupMenu() const;
    QAction* openAddressAction() const;
    QAction* copyAddressAction() const;
    QAction* copyTitleAction() const;
    QAction* exportAllAction() const;
    QAction* copyLinkAndCodeAction() const;
    QAction* openSharePageAction() const;
    QAction* exportCsvAction() const;
    QAction* exportJsonAction() const;
    QAction* checkLinkAction() const;
    QAction* checkAllLinksAction() const;
    QAction* automaticChecksAction() const;
    QAction* aliveOnlyAction() const;
    QAction* shareContentsAction() const;
    QMenu* enginesMenu() const;
    QAction* engineAction(std::string_view name) const;
    QAction* fallBackAction() const;
    QAction* searchChannelsAction() const;
    QAction* editChannelsAction() const;
    QAction* networkSettingsAction() const;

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
    // Each control where the client area's size puts it.
    void layOut();

    std::map<ControlName, QWidget*> controls_;
    std::map<ControlName, ResultModel*> models_;
    // Where each control stands at the default size.
    std::map<ControlName, QRect> defaultPlaces_;
    ColumnChooser* columns_ = nullptr;
    ShareFilters* filters_ = nullptr;
    ShareContentsOpener* contents_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* randomButton_ = nullptr;
    QLineEdit* keywordBox_ = nullptr;
    QLineEdit* filterBox_ = nullptr;
    QToolButton* filterButton_ = nullptr;
    QAction* checkUpdate_ = nullptr;
    QAction* searchStatus_ = nullptr;
    std::unique_ptr<EngineMenu> engines_;
    std::unique_ptr<ChannelMenu> channels_;
    std::unique_ptr<ServiceMenu> services_;
    std::unique_ptr<CheckMenu> checks_;
    std::unique_ptr<NetworkMenu> network_;
    std::unique_ptr<SortMenu> sort_;
    std::unique_ptr<ListPopupMenu> popup_;
};

// The window caption, with the forum host.
QString mainWindowCaption(std::string_view forumHost);

} // namespace shareseek
