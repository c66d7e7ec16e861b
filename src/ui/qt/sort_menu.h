#pragma once

#include "rank/row_order.h"
#include "shares/share_services.h"

#include <QString>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace shareseek {

class Controls;
class MainWindow;
class RankedLists;
class ResultListCommands;
struct RankChoice;

// "排序": the order the lists show their rows in (默认, 最新, 最相关, 有效优先, 最大), the
// 网盘 and 时间 filters, 隐藏不相关结果 and 合并重复. The lists themselves, their numbers and
// the exports stay as the system made them; the choices are kept for the next run.
class SortMenu {
public:
    // Adds the menu at the bar's end: 默认, every row.
    explicit SortMenu(QMenuBar& bar);
    ~SortMenu();

    QMenu* menu() const { return menu_; }
    QAction* orderAction(rank::SortOrder order) const;
    // 网盘: 全部, then one for each service.
    QAction* everyServiceAction() const { return everyService_; }
    QAction* serviceAction(ShareKind kind) const;
    QAction* windowAction(rank::TimeWindow window) const;
    QAction* hideIrrelevantAction() const { return hideIrrelevant_; }
    QAction* mergeAction() const { return merge_; }

    // Reads the choices kept in the settings file and shows both lists of `window` so; each
    // change shows them again and is kept.
    void bind(Controls& controls, const ResultListCommands& commands, const QString& settingsFile,
              MainWindow& window);

private:
    RankChoice choice() const;
    void apply();
    void restore();

    QMenu* menu_ = nullptr;
    std::vector<std::pair<rank::SortOrder, QAction*>> orders_;
    QAction* everyService_ = nullptr;
    std::vector<std::pair<ShareKind, QAction*>> services_;
    std::vector<std::pair<rank::TimeWindow, QAction*>> windows_;
    QAction* hideIrrelevant_ = nullptr;
    QAction* merge_ = nullptr;
    QString settingsFile_;
    std::unique_ptr<RankedLists> lists_;
};

} // namespace shareseek
