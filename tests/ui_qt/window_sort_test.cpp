#include "fake_engine/fake_search_engine.h"
#include "fake_engine/fake_share_services.h"
#include "search/site_catalogue.h"
#include "support/fake_desktop.h"
#include "support/scratch_folder.h"
#include "text/codepage.h"
#include "ui/qt/look.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_controls.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/result_model.h"
#include "ui/qt/shell.h"
#include "ui/qt/sort_menu.h"
#include "ui/result_list_commands.h"

#include "window_sort_test.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace shareseek;
using namespace std::chrono_literals;

namespace {

// Six hits a site: their titles, and the snippets that begin with the date the engine printed.
// Two share nothing with "电影"; one has no date; "2023集" is an episode count, not a year.
const std::vector<std::string> titles = {"电影 合集", "电影 1080p", "无关 标题",
                                         "电影 国语", "纪录 片",    "电影 完结"};
const std::vector<std::string> snippets = {"2天前 电影 下载",   "20天前 电影",
                                           "2015年5月1日 分享", "200天前 电影",
                                           "2023集 其他 内容",  "昨天 电影"};
const QStringList irrelevant = {qs(u8"无关 标题"), qs(u8"纪录 片")};

bool searchDone(Shell& shell) {
    return shell.session()->runningWorkers == 0 &&
           static_cast<QtControls&>(*shell.session()->controls).waitingCalls() == 0;
}

struct Window {
    explicit Window(const fake::FakeSearchEngine& engine, const FilePath& folder,
                    CheckSetup checks = {})
        : shell(SearchEnvironment{.searchHost = engine.host()}, desktop, UserFiles(folder),
                "forum.example", checks) {
        fillCheckBoxTable(*shell.session());
        shell.window().show();
    }
    MainWindow& w() { return shell.window(); }
    SortMenu& menu() { return w().sortMenu(); }
    QTableView& view(ControlName list = control::超级列表框1) { return *w().list(list); }
    // Starts a search of 百度 and 115; waits for its end unless told not to.
    void search(bool wait = true) {
        Controls& controls = *shell.session()->controls;
        controls.setText(control::编辑框1, literal(u8"电影"));
        controls.setTicked(siteCatalogue()[0].checkBox, true);
        controls.setTicked(siteCatalogue()[11].checkBox, true);
        shell.dispatch().startSearch();
        if (wait)
            QTRY_VERIFY_WITH_TIMEOUT(searchDone(shell), 20000);
    }
    // The cell of `column` of each row the view shows, in its order.
    QStringList shown(int column, ControlName list = control::超级列表框1) {
        QStringList cells;
        const QAbstractItemModel& model = *view(list).model();
        for (int row = 0; row < model.rowCount(); ++row)
            if (!view(list).isRowHidden(row))
                cells << model.data(model.index(row, column)).toString();
        return cells;
    }
    std::map<FilePath, Bytes> exports() {
        desktop.files.clear();
        shell.commands().exportAll();
        shell.commands().exportTable(TableForm::csv);
        shell.commands().exportTable(TableForm::json);
        return desktop.files;
    }

    testing::FakeDesktop desktop;
    Shell shell;
};

fake::HostBehaviour dated() {
    return {.hitsPerPage = 6,
            .failure = fake::EngineFailure::todaysLayout,
            .hitTitles = titles,
            .hitSnippets = snippets};
}

QStringList numbers(int count) {
    QStringList all;
    for (int n = 1; n <= count; ++n)
        all << QString::number(n);
    return all;
}

// Whether the texts are a rearrangement of `all`.
bool sameRows(QStringList shown, QStringList all) {
    shown.sort();
    all.sort();
    return shown == all;
}

int daysAgo(const QString& date) {
    return static_cast<int>(QDate::fromString(date, Qt::ISODate).daysTo(QDate::currentDate()));
}

} // namespace

// A whole search shown in each order and through each filter: every row keeps its number and
// its cells, the lists and the export files stay the system's, and the choice is kept.
void WindowSortTest::aSearchShowsInEachOrderAndFilterWithItsNumbersAndExports() {
    fake::FakeSearchEngine engine(dated());
    const testing::ScratchFolder folder("window-sort");
    {
        Window w(engine, folder.path);
        w.search();
        w.w().model(control::超级列表框1)->publish();
        // Every row read a little after it came: 10 of them with a date.
        QTRY_COMPARE(w.shown(column::时间).count(QString()), 2);
        ResultModel& rows = *w.w().model(control::超级列表框1);
        QCOMPARE(rows.rows(), 12);
        QCOMPARE(w.shown(column::序号), numbers(12));
        const auto asCame = w.exports();
        QCOMPARE(asCame.size(), std::size_t{3});
        // Each number's title and time, as the full list has them.
        std::map<QString, QString> titleOf;
        std::map<QString, QString> timeOf;
        const QStringList times = w.shown(column::时间);
        for (int row = 0; row < 12; ++row) {
            titleOf[rows.cell(row, 0)] = rows.cell(row, column::名称);
            timeOf[rows.cell(row, 0)] = times[row];
        }
        QCOMPARE(times.count(QString()), 2); // no date, and "2023集" read as none
        const auto cellsKept = [&] {
            const QStringList numbers = w.shown(column::序号);
            const QStringList shownTitles = w.shown(column::名称);
            const QStringList shownTimes = w.shown(column::时间);
            for (int at = 0; at < numbers.size(); ++at)
                if (titleOf[numbers[at]] != shownTitles[at] ||
                    timeOf[numbers[at]] != shownTimes[at])
                    return false;
            return true;
        };

        // The row numbered 3 selected: it stays selected whatever the order.
        w.view().selectRow(2);
        struct Case {
            rank::SortOrder order;
            std::function<bool(const QStringList& numbers)> holds;
        };
        const Case cases[] = {
            {rank::SortOrder::newest,
             [&](const QStringList& shown) {
                 // Newest first, rows without a time last.
                 for (int at = 1; at < shown.size(); ++at) {
                     const QString before = timeOf[shown[at - 1]], now = timeOf[shown[at]];
                     if (!now.isEmpty() && (before.isEmpty() || before < now))
                         return false;
                 }
                 return true;
             }},
            {rank::SortOrder::relevance,
             [&](const QStringList& shown) {
                 // The rows that share nothing with the keyword last.
                 for (int at = 0; at < 8; ++at)
                     if (irrelevant.contains(titleOf[shown[at]]))
                         return false;
                 return true;
             }},
            // Nothing checked, no size known: both keep the arrival order.
            {rank::SortOrder::alive,
             [&](const QStringList& shown) { return shown == numbers(12); }},
            {rank::SortOrder::size, [&](const QStringList& shown) { return shown == numbers(12); }},
            {rank::SortOrder::arrival,
             [&](const QStringList& shown) { return shown == numbers(12); }},
        };
        for (const Case& c : cases) {
            w.menu().orderAction(c.order)->trigger();
            const QStringList shown = w.shown(column::序号);
            QVERIFY2(c.holds(shown), qPrintable(shown.join(QLatin1Char(' '))));
            QVERIFY(sameRows(shown, numbers(12)));
            QVERIFY(cellsKept());
            QCOMPARE(w.shell.session()->controls->currentSelection(control::超级列表框1), 2);
            const QModelIndex selected = w.view().selectionModel()->selectedRows().value(0);
            QCOMPARE(selected.data().toString(), QStringLiteral("3"));
            QVERIFY(w.view().viewport()->rect().intersects(w.view().visualRect(selected)));
            QCOMPARE(w.exports(), asCame);
        }

        // The filters, each alone and with 最新.
        w.menu().orderAction(rank::SortOrder::newest)->trigger();
        w.menu().serviceAction(ShareKind::baidu)->trigger();
        QVERIFY(!w.menu().everyServiceAction()->isChecked());
        const QStringList baidu = w.shown(column::网盘);
        QCOMPARE(baidu.size(), 4); // the hits that name their share
        QCOMPARE(baidu.count(qs(u8"百度网盘")), 4);
        QVERIFY(cellsKept());
        w.menu().everyServiceAction()->trigger();
        QCOMPARE(w.shown(column::序号).size(), 12);
        QVERIFY(!w.menu().serviceAction(ShareKind::baidu)->isChecked());

        const std::pair<rank::TimeWindow, int> windows[] = {{rank::TimeWindow::week, 7},
                                                            {rank::TimeWindow::month, 31},
                                                            {rank::TimeWindow::year, 366}};
        const int counts[] = {4, 6, 8};
        for (std::size_t at = 0; at < std::size(windows); ++at) {
            w.menu().windowAction(windows[at].first)->trigger();
            const QStringList shown = w.shown(column::时间);
            QCOMPARE(shown.size(), counts[at]);
            for (const QString& date : shown)
                QVERIFY2(!date.isEmpty() && daysAgo(date) <= windows[at].second, qPrintable(date));
            QVERIFY(cellsKept());
            QCOMPARE(w.exports(), asCame);
        }
        w.menu().windowAction(rank::TimeWindow::all)->trigger();
        w.menu().hideIrrelevantAction()->trigger();
        const QStringList relevant = w.shown(column::名称);
        QCOMPARE(relevant.size(), 8);
        for (const QString& title : irrelevant)
            QVERIFY(!relevant.contains(title));
        QCOMPARE(w.exports(), asCame);
        // The list itself: every row, in its order, with its number.
        for (int row = 0; row < 12; ++row)
            QCOMPARE(rows.cell(row, 0), QString::number(row + 1));
        w.w().close();
    }
    // The next run shows the rows as they were chosen.
    Window again(engine, folder.path);
    QVERIFY(again.menu().orderAction(rank::SortOrder::newest)->isChecked());
    QVERIFY(again.menu().hideIrrelevantAction()->isChecked());
    QVERIFY(again.menu().windowAction(rank::TimeWindow::all)->isChecked());
    QVERIFY(again.menu().everyServiceAction()->isChecked());
    again.search();
    QTRY_COMPARE(again.shown(column::序号).size(), 8);
}

// Rows that come while the list is sorted take their places, and the row the user selected
// stays selected where it was.
void WindowSortTest::rowsArrivingWhileSortedLeaveTheSelectionInPlace() {
    fake::FakeSearchEngine engine(dated());
    const testing::ScratchFolder folder("window-sort-arriving");
    Window w(engine, folder.path);
    // Rows enough below the selected one to keep it in place.
    fake::HostBehaviour more = dated();
    more.pages = 3;
    engine.setBehaviour("115.com", more);
    w.menu().orderAction(rank::SortOrder::newest)->trigger();
    engine.hold("115.com");
    w.search(false);
    QTRY_COMPARE_WITH_TIMEOUT(w.view().model()->rowCount(), 6, 20000);
    // The oldest dated row of the first site, at the bottom of the dated ones.
    const int at = static_cast<int>(w.shown(column::名称).indexOf(qs(u8"电影 国语")));
    QVERIFY(at >= 0);
    w.view().selectRow(at);
    const QModelIndex before = w.view().selectionModel()->selectedRows().value(0);
    const int y = w.view().visualRect(before).y();
    const QString number = before.data().toString();
    engine.release("115.com");
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(w.shell), 20000);
    QTRY_COMPARE(w.view().model()->rowCount(), 24);
    const QModelIndex after = w.view().selectionModel()->selectedRows().value(0);
    QCOMPARE(after.data().toString(), number);
    QVERIFY(after.row() > before.row()); // newer rows came above it
    QCOMPARE(w.view().visualRect(after).y(), y);
    QCOMPARE(w.shell.session()->controls->currentSelection(control::超级列表框1),
             number.toInt() - 1);
}

// 结果搜索 and 排序 together: the filtered list shows its rows in the chosen order, each with
// the number the filter gave it.
void WindowSortTest::theFilteredListShowsItsRowsInTheChosenOrder() {
    fake::FakeSearchEngine engine(dated());
    const testing::ScratchFolder folder("window-sort-filtered");
    Window w(engine, folder.path);
    w.search();
    w.w().filterBox()->setText(qs(u8"电影"));
    QTest::mouseClick(w.w().filterButton(), Qt::LeftButton);
    w.w().model(control::超级列表框2)->publish();
    const QStringList asFiltered = w.shown(column::序号, control::超级列表框2);
    QCOMPARE(asFiltered, numbers(8));
    w.menu().orderAction(rank::SortOrder::newest)->trigger();
    w.menu().windowAction(rank::TimeWindow::month)->trigger();
    const QStringList times = w.shown(column::时间, control::超级列表框2);
    QCOMPARE(times.size(), 6);
    QVERIFY(std::is_sorted(times.begin(), times.end(), std::greater<>()));
    for (const QString& title : w.shown(column::名称, control::超级列表框2))
        QVERIFY(title.contains(qs(u8"电影")));
    // Each number the filter gave, with its own row.
    const QStringList shownNumbers = w.shown(column::序号, control::超级列表框2);
    const QStringList shownTitles = w.shown(column::名称, control::超级列表框2);
    for (int at = 0; at < shownNumbers.size(); ++at)
        QCOMPARE(
            w.w().model(control::超级列表框2)->cell(shownNumbers[at].toInt() - 1, column::名称),
            shownTitles[at]);
}

// 只看有效链接 with a sort and a filter: of the rows shown, those not known to be alive are
// hidden, wherever the sort put them; turned off, every row shows again.
void WindowSortTest::onlyAliveRowsStayInViewWhateverTheOrder() {
    fake::FakeSearchEngine engine(dated());
    fake::FakeShareServices services;
    const testing::ScratchFolder folder("window-sort-alive");
    Window w(engine, folder.path,
             {.enabled = true, .pace = {.gap = 0ms}, .origins = services.origins()});
    w.search();
    w.w().checkAllLinksAction()->trigger();
    const auto* progress = w.w().findChild<QLabel*>(qs(u8"标签_检查"));
    QTRY_COMPARE_WITH_TIMEOUT(progress->text(), qs(u8"已检查 8/8"), 10000);
    w.menu().orderAction(rank::SortOrder::newest)->trigger();
    w.w().aliveOnlyAction()->trigger();
    w.menu().orderAction(rank::SortOrder::alive)->trigger();
    w.menu().serviceAction(ShareKind::baidu)->trigger();
    QTableView& view = w.view();
    const QAbstractItemModel& shown = *view.model();
    QCOMPARE(shown.rowCount(), 4);
    std::vector<bool> alive;
    for (int row = 0; row < shown.rowCount(); ++row) {
        alive.push_back(shown.index(row, column::状态).data().toString() == qs(u8"有效"));
        QCOMPARE(view.isRowHidden(row), !alive.back());
    }
    QVERIFY(std::is_sorted(alive.begin(), alive.end(), std::greater<>())); // 有效优先
    QVERIFY(alive.front() && !alive.back());
    w.w().aliveOnlyAction()->trigger();
    for (int row = 0; row < shown.rowCount(); ++row)
        QVERIFY(!view.isRowHidden(row));
}

// 合并重复: two rows of one share show once, at the first one's place and number, with the
// title that matches the keyword best and every title in the tooltip.
void WindowSortTest::aShareFoundTwiceShowsOnceWithBothTitles() {
    fake::FakeSearchEngine engine(dated());
    const testing::ScratchFolder folder("window-sort-merged");
    Window w(engine, folder.path);
    Controls& controls = *w.shell.session()->controls;
    controls.setText(control::编辑框1, literal(u8"电影"));
    controls.deleteAllRows(control::超级列表框1); // as a search starts
    const char8_t* rows[][2] = {{u8"合集 下载", u8"https://pan.baidu.com/s/1AbCdEfGh"},
                                {u8"电影 其他", u8"https://pan.baidu.com/s/1ZzYyXxWw"},
                                {u8"电影", u8"https://pan.baidu.com/s/1AbCdEfGh"}};
    for (const auto& [title, address] : rows) {
        const int row = controls.appendRow(control::超级列表框1);
        controls.setCell(control::超级列表框1, row, 0, utf8ToText(std::to_string(row + 1)));
        controls.setCell(control::超级列表框1, row, column::名称, literal(title));
        controls.setCell(control::超级列表框1, row, column::地址, literal(address));
        controls.setCell(control::超级列表框1, row, column::真实地址, literal(address));
    }
    w.w().model(control::超级列表框1)->publish();
    QCOMPARE(w.shown(column::序号), numbers(3));
    w.menu().mergeAction()->trigger();
    QCOMPARE(w.shown(column::序号), (QStringList{qs(u8"1"), qs(u8"2")}));
    QCOMPARE(w.shown(column::名称), (QStringList{qs(u8"电影"), qs(u8"电影 其他")}));
    const QString tip = w.view().model()->index(0, column::名称).data(Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains(qs(u8"2")) && tip.contains(qs(u8"合集 下载")) &&
                 tip.contains(qs(u8"\n电影")),
             qPrintable(tip));
    // The list itself keeps both rows, as they came.
    QCOMPARE(w.w().model(control::超级列表框1)->cell(0, column::名称), qs(u8"合集 下载"));
    w.menu().mergeAction()->trigger();
    QCOMPARE(w.shown(column::名称).size(), 3);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    applyProgramLook(app); // the program's font sets the rows' height
    WindowSortTest test;
    return QTest::qExec(&test, argc, argv);
}
