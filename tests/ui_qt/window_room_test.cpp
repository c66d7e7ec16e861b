/*
 * Tests of the main window's size, place and columns, each building a real Shell over a scratch
 * folder with a fake desktop, so that what one Started leaves in its folder is read by the next
 * one made over the same folder. The room tests compare control rectangles mapped into the central
 * widget before and after resizing. The column tests fill a list through Controls, publish the
 * model, then read widths and visual order from the header. The export test runs the same exports
 * before and after hiding and moving columns and compares the files whole.
 */
#include "support/fake_desktop.h"
#include "support/scratch_folder.h"
#include "text/codepage.h"
#include "ui/qt/column_chooser.h"
#include "ui/qt/look.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/result_model.h"
#include "ui/qt/shell.h"
#include "ui/result_list_commands.h"

#include "window_room_test.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTest>

#include <fstream>
#include <memory>

using namespace shareseek;
using namespace shareseek::control;

namespace {

// A window with its handlers over a folder of the test's own, as the program starts it.
struct Started {
    explicit Started(const FilePath& folder)
        : shell(SearchEnvironment{}, desktop, UserFiles(folder), "forum.example") {}
    MainWindow& window() { return shell.window(); }
    QTableView& list(ControlName name) { return *window().list(name); }

    // Declared before shell, so it is built first and destroyed last; the shell is handed it in
    // its constructor.
    testing::FakeDesktop desktop;
    Shell shell;
};

// Check box names given as literals so that placeOf can look them up like any other control name.
const ControlName 选择框_百度 = u8"选择框_百度";
const ControlName 选择框_vdisk = u8"选择框_vdisk";

// A control's rectangle in the central widget's coordinates, so that moving the window itself
// changes nothing; only the layout's moves and resizes do.
QRect placeOf(MainWindow& w, ControlName name) {
    QWidget* widget = w.control(name);
    return {widget->mapTo(w.centralWidget(), QPoint(0, 0)), widget->size()};
}

// Rows enough to bring up the vertical scroll bar, every cell long.
void fillRows(Shell& shell, ControlName list, int count) {
    Controls& controls = *shell.session()->controls;
    for (int row = 0; row < count; ++row) {
        // Each cell's text carries a number from its row and column (row 3, column 2 gives 32) and
        // a long address tail, enough to overflow the default widths.
        const int at = controls.appendRow(list);
        for (int column = 0; column < column::count; ++column)
            controls.setCell(list, at, column,
                             literal(u8"很长的格子文字 ") +
                                 Text(std::to_string(row * 10 + column)) +
                                 Text(" https://pan.example/s/abcdefghijklmnopqrstuvwxyz"));
    }
    // Published so that the view hears of every row now rather than later, and scroll bars and
    // cells can be checked at once.
    shell.window().model(list)->publish();
}

// Whether every shown column is in view without scrolling sideways.
bool allColumnsInView(const QTableView& view) {
    // The last column in visual order comes from logicalIndex of the last visual place; it must
    // end inside the viewport and the sideways scroll bar must have no range.
    const QHeaderView* header = view.horizontalHeader();
    const int last = header->logicalIndex(header->count() - 1);
    return view.horizontalScrollBar()->maximum() == 0 &&
           header->sectionViewportPosition(last) + header->sectionSize(last) <=
               view.viewport()->width();
}

} // namespace

void WindowRoomTest::theExtraRoomGoesToTheLists() {
    testing::ScratchFolder folder("window-room");
    Started started(folder.path);
    MainWindow& w = started.window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The size the window opens at is the baseline; every later expectation is this plus what was
    // gained.
    const QSize defaultSize = w.size();
    std::map<ControlName, QRect> before;
    const ControlName watched[] = {超级列表框1, 超级列表框2, 标签2,        标签3,      编辑框2,
                                   超级按钮1,   编辑框1,     按钮1,        按钮2,      标签4,
                                   分组框1,     选择框_百度, 选择框_vdisk, 选择框_全部};
    // Each watched control's place at the default size, which grown compares against.
    for (const ControlName name : watched)
        before[name] = placeOf(w, name);

    // Made larger by hand, then maximised: the lists take what the window gained.
    const auto grown = [&](QSize gained) {
        // For a gain of (300, 200), each list keeps its top left and becomes 300 wider and 200
        // taller.
        for (const ControlName name : {超级列表框1, 超级列表框2})
            if (placeOf(w, name) != before[name].adjusted(0, 0, gained.width(), gained.height()))
                return false;
        // The count and the filter follow the list's right edge; the rest stay.
        for (const ControlName name : {标签2, 标签3, 编辑框2, 超级按钮1})
            if (placeOf(w, name) != before[name].translated(gained.width(), 0))
                return false;
        for (const ControlName name :
             {编辑框1, 按钮1, 按钮2, 标签4, 分组框1, 选择框_百度, 选择框_vdisk, 选择框_全部})
            if (placeOf(w, name) != before[name])
                return false;
        return true;
    };
    w.resize(defaultSize + QSize(300, 200));
    QTRY_VERIFY(grown({300, 200}));
    w.showMaximized();
    // Waiting for a size other than the hand-set one makes sure the maximise has happened before
    // grown measures the new gain.
    QTRY_VERIFY(w.isMaximized() && w.size() != defaultSize + QSize(300, 200));
    QTRY_VERIFY(grown(w.size() - defaultSize));
    w.showNormal();
    // Back to normal at the default size, every control must return to its first place: a gain of
    // (0, 0).
    w.resize(defaultSize);
    QTRY_VERIFY(grown({0, 0}));
    // Never smaller than the default: every control keeps its room.
    w.resize(defaultSize - QSize(100, 100));
    // Asking for 100 less each way still leaves the default size, so the default is also the
    // least.
    QTRY_COMPARE(w.size(), defaultSize);
}

void WindowRoomTest::theMenuBarsProgressFitsTheDefaultSize() {
    testing::ScratchFolder folder("window-progress");
    Started started(folder.path);
    MainWindow& w = started.window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* progress = w.findChild<QLabel*>(qs(标签_检查));
    QVERIFY(progress);
    // The widest count the label is tried with; its whole text must fit.
    const QString widest = qs(u8"已检查 9999/9999");
    progress->setText(widest);
    QMenuBar* bar = w.menuBar();
    const QRect shown = progress->geometry();
    // Wholly on the bar and clear of its end, its text within it, beside every menu and over
    // none.
    QVERIFY(bar->rect().contains(shown));
    // The label's content ends at least 4 pixels short of the bar's right end.
    QVERIFY(progress->mapTo(bar, progress->contentsRect().topRight()).x() <= bar->width() - 4);
    QVERIFY(progress->contentsRect().width() >= progress->fontMetrics().horizontalAdvance(widest));
    QVERIFY(progress->contentsRect().height() >= progress->fontMetrics().height());
    // Each menu must have a place on the bar and must not overlap the label.
    for (QAction* item : bar->actions()) {
        QVERIFY2(!bar->actionGeometry(item).isEmpty(), qPrintable(item->text()));
        QVERIFY2(!bar->actionGeometry(item).intersects(shown), qPrintable(item->text()));
    }
}

void WindowRoomTest::theDefaultColumnsFitTheDefaultSizeAndAllFitALargerOne() {
    testing::ScratchFolder folder("window-columns");
    Started started(folder.path);
    MainWindow& w = started.window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Sixty rows of long text bring up the vertical scroll bar, which takes width from the
    // viewport before the columns are measured.
    fillRows(started.shell, 超级列表框1, 60);
    QTableView& view = started.list(超级列表框1);
    QTRY_VERIFY(view.verticalScrollBar()->isVisible());
    // Every default column in view, the addresses narrower with their whole text in the
    // tooltip.
    QVERIFY(allColumnsInView(view));
    // 名称 and 状态 both wholly in view, with what the share holds beside 状态.
    for (const int column : {column::序号, column::名称, column::地址, column::网盘, column::提取码,
                             column::真实地址, column::状态, column::大小, column::文件}) {
        QVERIFY2(!view.isColumnHidden(column), qPrintable(QString::number(column)));
        QVERIFY2(view.columnViewportPosition(column) >= 0 &&
                     view.columnViewportPosition(column) + view.columnWidth(column) <=
                         view.viewport()->width(),
                 qPrintable(QString::number(column)));
    }
    // 名称 is given at least 150 pixels at the default size.
    QVERIFY(view.columnWidth(column::名称) >= 150);
    // 大小 stands straight after 状态 in visual order.
    QCOMPARE(view.horizontalHeader()->visualIndex(column::大小),
             view.horizontalHeader()->visualIndex(column::状态) + 1);
    // Row 3's address text is wider than its column, yet its tooltip holds all of it; the real
    // address's tooltip equals its text.
    const QModelIndex address = view.model()->index(3, column::地址);
    const QString whole = view.model()->data(address).toString();
    QVERIFY(view.fontMetrics().horizontalAdvance(whole) > view.columnWidth(column::地址));
    QCOMPARE(view.model()->data(address, Qt::ToolTipRole).toString(), whole);
    QCOMPARE(view.model()->data(view.model()->index(3, column::真实地址), Qt::ToolTipRole),
             view.model()->data(view.model()->index(3, column::真实地址)));

    // With room, every column fits and none is narrower than at the default size.
    const int titleWidth = view.columnWidth(column::名称);
    // At 1280 by 800 the title must grow past its default width, reaching at least 400, with the
    // real address at least 260.
    w.resize(1280, 800);
    QTRY_VERIFY(view.columnWidth(column::名称) > titleWidth);
    QVERIFY(allColumnsInView(view));
    QVERIFY(view.columnWidth(column::名称) >= 400);
    QVERIFY(view.columnWidth(column::真实地址) >= 260);
    // The filtered list has the same columns.
    for (int column = 0; column < column::count; ++column)
        QCOMPARE(started.list(超级列表框2).columnWidth(column), view.columnWidth(column));
}

void WindowRoomTest::placeSizeAndColumnsComeBackOnTheNextStart() {
    testing::ScratchFolder folder("window-remembered");
    const QRect place(40, 30, 900, 650);
    int statusAt = -1;
    {
        Started first(folder.path);
        MainWindow& w = first.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setGeometry(place);
        QTRY_COMPARE(w.geometry(), place);
        // 网盘 hidden from the header's menu; 状态 dragged next to 序号; 名称 widened.
        QMenu* menu = w.columnChooser().menu();
        QVERIFY(menu);
        // 网盘 hidden through its menu action, 状态 moved to visual place 1, and two widths set;
        // statusAt records where the move left 状态.
        w.columnChooser().columnAction(column::网盘)->trigger();
        QHeaderView* header = first.list(超级列表框1).horizontalHeader();
        header->moveSection(header->visualIndex(column::状态), 1);
        header->resizeSection(column::名称, 333);
        header->resizeSection(column::大小, 97);
        statusAt = header->visualIndex(column::状态);
        QCOMPARE(statusAt, 1);
        w.close();
    }
    {
        // Made over the same folder, so it reads what the first start left there.
        Started second(folder.path);
        MainWindow& w = second.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.geometry(), place);
        for (const ControlName list : {超级列表框1, 超级列表框2}) {
            QTableView& view = second.list(list);
            QVERIFY(view.isColumnHidden(column::网盘));
            QVERIFY(view.isColumnHidden(column::摘要));
            QVERIFY(!view.isColumnHidden(column::提取码));
            QCOMPARE(view.horizontalHeader()->visualIndex(column::状态), statusAt);
            QCOMPARE(view.columnWidth(column::名称), 333);
            QCOMPARE(view.columnWidth(column::大小), 97);
        }
        // The chooser's ticks follow what is hidden; 名称 is ticked and cannot be unticked.
        QVERIFY(!w.columnChooser().columnAction(column::网盘)->isChecked());
        QVERIFY(w.columnChooser().columnAction(column::名称)->isChecked());
        QVERIFY(!w.columnChooser().columnAction(column::名称)->isEnabled()); // always shown
        // Closed while maximised: the third start must come up maximised and still go back to
        // place when shown normal.
        w.showMaximized();
        QTRY_VERIFY(w.isMaximized());
        w.close();
    }
    {
        Started third(folder.path);
        MainWindow& w = third.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(w.isMaximized());
        w.showNormal();
        QTRY_COMPARE(w.geometry(), place);
        // 恢复默认列: every column back where and as wide as a first start has it.
        w.columnChooser().resetAction()->trigger();
        w.close();
    }
    // fresh reads the folder after the reset; first reads an unused folder and so has what a first
    // start has; the two must agree on every column's hidden state and order.
    Started fresh(folder.path);
    testing::ScratchFolder otherFolder("window-first");
    Started first(otherFolder.path);
    for (const ControlName list : {超级列表框1, 超级列表框2})
        for (int column = 0; column < column::count; ++column) {
            const QTableView& reset = fresh.list(list);
            const QTableView& shipped = first.list(list);
            QCOMPARE(reset.isColumnHidden(column), shipped.isColumnHidden(column));
            QCOMPARE(reset.horizontalHeader()->visualIndex(column),
                     shipped.horizontalHeader()->visualIndex(column));
        }
    // The reset shows 网盘 again, so its action is ticked.
    QVERIFY(fresh.window().columnChooser().columnAction(column::网盘)->isChecked());
}

// A settings file written before 大小 and 文件 were: its order holds, 状态 dragged first and 网盘
// after 名称; the new columns stand beside 状态 wherever it is, shown, and every column shown
// still fits the default size.
void WindowRoomTest::anOlderSettingsFileTakesTheNewColumnsBesideStatus() {
    testing::ScratchFolder folder("window-older");
    {
        // Written before any start: an order and a hidden list with no entry for 大小 or 文件.
        std::ofstream older(UserFiles(folder.path).settingsFile, std::ios::binary);
        older << "[columns]\norder=status, number, title, service, address, code, real, "
                 "snippet, time\nhidden=snippet, time\n";
    }
    Started started(folder.path);
    MainWindow& w = started.window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QHeaderView* header = started.list(超级列表框1).horizontalHeader();
    // Expected visual order: 状态 stays first with 大小 and 文件 right after it, then the stored order
    // with 网盘 after 名称.
    const int expected[] = {column::状态, column::大小, column::文件, column::序号,
                            column::名称, column::网盘, column::地址};
    for (int place = 0; place < static_cast<int>(std::size(expected)); ++place)
        QCOMPARE(header->logicalIndex(place), expected[place]);
    QVERIFY(!started.list(超级列表框1).isColumnHidden(column::大小));
    QVERIFY(allColumnsInView(started.list(超级列表框1)));
}

void WindowRoomTest::aPlaceOffEveryScreenFallsBackToTheDefault() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A bare MainWindow with no settings gives the least size and where a first start centres the
    // window.
    MainWindow plain(mainWindowCaption("forum.example"));
    const QSize least = plain.minimumSize();
    // Where a first start puts it: centred on the screen.
    const QPoint centre = plain.frameGeometry().center();
    struct Case {
        const char* what;
        QRect saved;
        bool keepsPlace;
    };
    // The first three saved places lie off the screen and should be centred; the last is on the
    // screen but too small, so it keeps its top left while growing to the least size.
    const Case cases[] = {
        {"right of and below every screen",
         {screen.right() + 500, screen.bottom() + 500, 800, 600},
         false},
        {"left of every screen", {screen.left() - 3000, 100, 800, 600}, false},
        {"its top edge above every screen", {100, screen.top() - 700, 800, 600}, false},
        {"on the screen, smaller than the least", {20, 20, 100, 50}, true},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so that no earlier case's place is read.
        testing::ScratchFolder folder("window-off-screen");
        {
            // The place is written straight into the settings file that the Started will read,
            // under window/place.
            QSettings settings(QString::fromStdString((folder.path / "shareseek.ini").string()),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("window/place"), c.saved);
        }
        Started started(folder.path);
        MainWindow& w = started.window();
        // The saved size grown to the least in each direction it falls short: 100 by 50 takes the
        // least width and height wherever these are larger.
        const QSize size = c.saved.size().expandedTo(least);
        QVERIFY2(w.size() == size, c.what);
        if (c.keepsPlace)
            QVERIFY2(w.geometry().topLeft() == c.saved.topLeft(), c.what);
        else
            QVERIFY2((w.frameGeometry().center() - centre).manhattanLength() <= 2, c.what);
    }
}

void WindowRoomTest::hiddenColumnsStayHiddenAndLeaveTheExportsAlone() {
    testing::ScratchFolder folder("window-export");
    Started started(folder.path);
    MainWindow& w = started.window();
    w.show();
    w.control(编辑框1)->setProperty("text", QStringLiteral("movie"));
    fillRows(started.shell, 超级列表框1, 5);
    fillRows(started.shell, 超级列表框2, 2);
    // Each call clears the fake desktop's files, runs three exports and returns what they wrote,
    // so two calls can be compared whole.
    const auto exports = [&] {
        started.desktop.files.clear();
        started.shell.commands().exportAll();
        started.shell.commands().exportTable(TableForm::csv);
        started.shell.commands().exportTable(TableForm::json);
        return started.desktop.files;
    };
    const std::map<FilePath, Bytes> shown = exports();
    QCOMPARE(shown.size(), std::size_t{3});

    // Every column that may go, gone; 名称 dragged to the end.
    for (const int column :
         {column::网盘, column::提取码, column::真实地址, column::状态, column::序号})
        w.columnChooser().columnAction(column)->trigger();
    QHeaderView* header = started.list(超级列表框1).horizontalHeader();
    // Moving 名称 to column::count - 1 puts it last in visual order.
    header->moveSection(header->visualIndex(column::名称), column::count - 1);
    // The exports match those made before: hiding and moving columns changes only the view.
    QVERIFY(exports() == shown);

    // A new search's rows, and the filtered list, keep the choice.
    started.shell.session()->controls->deleteAllRows(超级列表框1);
    fillRows(started.shell, 超级列表框1, 3);
    for (const ControlName list : {超级列表框1, 超级列表框2}) {
        QTableView& view = started.list(list);
        for (const int column : {column::网盘, column::提取码, column::真实地址, column::状态})
            QVERIFY(view.isColumnHidden(column));
        // 序号 is always shown: its item cannot be unticked.
        QVERIFY(!view.isColumnHidden(column::序号));
        QCOMPARE(view.horizontalHeader()->visualIndex(column::名称), column::count - 1);
    }
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    applyProgramLook(app); // the program's font sets the default widths' room
    // Built after the look is applied, so the widths measured come from the program's font.
    WindowRoomTest test;
    return QTest::qExec(&test, argc, argv);
}
