/*
 * Builds the 排序 menu on the bar and keeps its ticks, the settings file and the ranked lists in
 * step. The constructor adds exclusive groups for order and time, and under 网盘 a 全部 tick and one
 * free tick per service. bind restores the ticks from the settings file, ranks the lists once and
 * connects every tickable action; no trigger does anything before that. From then on each trigger
 * goes through apply, which reads the ticks back into a RankChoice, hands it to the lists and
 * writes it to the settings file under the sort/ keys.
 */
#include "ui/qt/sort_menu.h"

#include "ui/qt/qt_text.h"
#include "ui/qt/ranked_lists.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

namespace shareseek {

namespace {

// One order: its enum value, its menu caption and its settings key. The array's order is the
// menu's order and the index restore uses into orders_.
struct OrderItem {
    rank::SortOrder order;
    const char8_t* caption;
    const char* key; // in the settings file, as the command line names it
};
constexpr OrderItem orderItems[] = {
    {rank::SortOrder::arrival, u8"默认", "arrival"},
    {rank::SortOrder::newest, u8"最新", "newest"},
    {rank::SortOrder::relevance, u8"最相关", "relevance"},
    {rank::SortOrder::alive, u8"有效优先", "alive"},
    {rank::SortOrder::size, u8"最大", "size"},
};

// One time window, laid out like OrderItem; windowItems indexes windows_ the same way.
struct WindowItem {
    rank::TimeWindow window;
    const char8_t* caption;
    const char* key;
};
constexpr WindowItem windowItems[] = {
    {rank::TimeWindow::week, u8"一周内", "week"},
    {rank::TimeWindow::month, u8"一月内", "month"},
    {rank::TimeWindow::year, u8"一年内", "year"},
    {rank::TimeWindow::all, u8"全部", "all"},
};

// Settings keys, all in the sort group, read by restore and written by apply.
const QString orderKey = QStringLiteral("sort/order");
const QString servicesKey = QStringLiteral("sort/services");
const QString windowKey = QStringLiteral("sort/time");
const QString hideKey = QStringLiteral("sort/hideIrrelevant");
const QString mergeKey = QStringLiteral("sort/merge");

// Adds a tickable action to the menu. One put in a group joins a QActionGroup, which is exclusive
// by default, so ticking it unticks the others.
QAction* checkable(QMenu& menu, const QString& caption, QActionGroup* group = nullptr) {
    QAction* action = menu.addAction(caption);
    action->setCheckable(true);
    if (group)
        group->addAction(action);
    return action;
}

} // namespace

SortMenu::SortMenu(QMenuBar& bar) : menu_(bar.addMenu(qs(u8"排序"))) {
    // Parented to the menu so that it lives as long as its actions; orders_ follows orderItems one
    // for one.
    auto* orders = new QActionGroup(menu_);
    for (const OrderItem& item : orderItems)
        orders_.emplace_back(item.order, checkable(*menu_, qs(item.caption), orders));
    // 默认 stays ticked unless restore finds another kept order.
    orders_.front().second->setChecked(true);
    menu_->addSeparator();
    // 网盘: 全部, or only the services ticked.
    QMenu* services = menu_->addMenu(qs(u8"网盘"));
    // Neither 全部 nor the services belong to a group, so any number of services may be ticked
    // together.
    everyService_ = checkable(*services, qs(u8"全部"));
    everyService_->setChecked(true);
    services->addSeparator();
    // services_ is filled in shareServices() order, and restore relies on that order to index it.
    for (const ShareService& service : shareServices())
        services_.emplace_back(service.kind, checkable(*services, qs(service.caption)));
    QMenu* times = menu_->addMenu(qs(u8"时间"));
    auto* windows = new QActionGroup(menu_);
    for (const WindowItem& item : windowItems)
        windows_.emplace_back(item.window, checkable(*times, qs(item.caption), windows));
    // 全部, the last window item, is the starting choice.
    windows_.back().second->setChecked(true);
    menu_->addSeparator();
    hideIrrelevant_ = checkable(*menu_, qs(u8"隐藏不相关结果"));
    merge_ = checkable(*menu_, qs(u8"合并重复"));
}

SortMenu::~SortMenu() = default;

// Linear search over a few pairs; null for a value that has no action.
QAction* SortMenu::orderAction(rank::SortOrder order) const {
    for (const auto& [of, action] : orders_)
        if (of == order)
            return action;
    return nullptr;
}

QAction* SortMenu::serviceAction(ShareKind kind) const {
    for (const auto& [of, action] : services_)
        if (of == kind)
            return action;
    return nullptr;
}

QAction* SortMenu::windowAction(rank::TimeWindow window) const {
    for (const auto& [of, action] : windows_)
        if (of == window)
            return action;
    return nullptr;
}

// Reads the ticks back. The last ticked order and window win, though their groups allow only one
// each. kinds holds only the ticked services, so an empty set stands for 全部.
RankChoice SortMenu::choice() const {
    RankChoice choice;
    for (const auto& [order, action] : orders_)
        if (action->isChecked())
            choice.order = order;
    for (const auto& [kind, action] : services_)
        if (action->isChecked())
            choice.kinds.insert(kind);
    for (const auto& [window, action] : windows_)
        if (action->isChecked())
            choice.window = window;
    choice.hideIrrelevant = hideIrrelevant_->isChecked();
    choice.mergeDuplicates = merge_->isChecked();
    return choice;
}

void SortMenu::bind(Controls& controls, const ResultListCommands& commands,
                    const QString& settingsFile, MainWindow& window) {
    settingsFile_ = settingsFile;
    // The lists are made here rather than in the constructor because they need the controls, the
    // commands and the window.
    lists_ = std::make_unique<RankedLists>(controls, commands, window);
    // restore runs first, so the first ranking and every later save start from the kept choices.
    restore();
    lists_->choose(choice());
    const auto changed = [this] { apply(); };
    // findChildren also reaches the actions in the sub-menus, so each service and window tick
    // applies on trigger; 全部 gets its own handler below.
    for (QAction* action : menu_->findChildren<QAction*>())
        if (action->isCheckable() && action != everyService_)
            QObject::connect(action, &QAction::triggered, menu_, changed);
    // 全部 unticks every service; ticking one unticks 全部, and unticking the last ticks it.
    QObject::connect(everyService_, &QAction::triggered, menu_, [this] {
        // Clicking a ticked 全部 unticks it, so it is ticked again here once every service is
        // cleared.
        for (const auto& service : services_)
            service.second->setChecked(false);
        everyService_->setChecked(true);
        apply();
    });
}

void SortMenu::apply() {
    const RankChoice chosen = choice();
    // Keeps 全部 in step: ticking a service unticks it, and unticking the last one ticks it again.
    everyService_->setChecked(chosen.kinds.empty());
    lists_->choose(chosen);
    QSettings kept(settingsFile_, QSettings::IniFormat);
    for (const OrderItem& item : orderItems)
        if (item.order == chosen.order)
            kept.setValue(orderKey, QLatin1String(item.key));
    // Services are kept by name in shareServices() order; an empty list stands for 全部.
    QStringList services;
    for (const ShareService& service : shareServices())
        if (chosen.kinds.contains(service.kind))
            services << QString::fromLatin1(service.name.data(),
                                            static_cast<qsizetype>(service.name.size()));
    kept.setValue(servicesKey, services);
    for (const WindowItem& item : windowItems)
        if (item.window == chosen.window)
            kept.setValue(windowKey, QLatin1String(item.key));
    kept.setValue(hideKey, chosen.hideIrrelevant);
    kept.setValue(mergeKey, chosen.mergeDuplicates);
}

// A missing key, or one naming no item, ticks nothing and leaves the constructor's default: 默认 for
// the order and 全部 for the time window.
void SortMenu::restore() {
    const QSettings kept(settingsFile_, QSettings::IniFormat);
    const QString order = kept.value(orderKey).toString();
    for (std::size_t at = 0; at < std::size(orderItems); ++at)
        if (order == QLatin1String(orderItems[at].key))
            orders_[at].second->setChecked(true);
    // A missing list unticks every service, so the next step ticks 全部.
    const QStringList services = kept.value(servicesKey).toStringList();
    for (std::size_t at = 0; at < shareServices().size(); ++at) {
        const std::string_view name = shareServices()[at].name;
        services_[at].second->setChecked(services.contains(
            QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))));
    }
    everyService_->setChecked(choice().kinds.empty());
    const QString window = kept.value(windowKey).toString();
    for (std::size_t at = 0; at < std::size(windowItems); ++at)
        if (window == QLatin1String(windowItems[at].key))
            windows_[at].second->setChecked(true);
    // Both toggles default to off when no value is kept.
    hideIrrelevant_->setChecked(kept.value(hideKey, false).toBool());
    merge_->setChecked(kept.value(mergeKey, false).toBool());
}

} // namespace shareseek
