#include "fake_engine/fake_channels.h"
#include "fake_engine/fake_profile_engine.h"
#include "fake_engine/fake_search_engine.h"
#include "fake_engine/fake_share_services.h"
#include "fake_engine/socks5_proxy.h"
#include "search/site_catalogue.h"
#include "support/fake_desktop.h"
#include "support/scratch_folder.h"
#include "support/waiting.h"
#include "text/codepage.h"
#include "ui/qt/look.h"
#include "ui/qt/main_window.h"
#include "ui/qt/network_settings_dialog.h"
#include "ui/qt/qt_controls.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/result_model.h"
#include "ui/qt/shell.h"
#include "ui/qt/status_watcher.h"
#include "ui/qt/status_window.h"
#include "ui/result_list_commands.h"
#include "ui/row_checks.h"

#include "window_search_test.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>

using namespace shareseek;
using namespace std::chrono_literals;

namespace {

// No worker runs and the window has carried out every call they handed over: only then are
// the window's rows and captions the search's last word.
bool searchDone(Shell& shell) {
    return shell.session()->runningWorkers == 0 &&
           static_cast<QtControls&>(*shell.session()->controls).waitingCalls() == 0;
}

} // namespace

// A whole search through the real window against the fake engine on loopback.
void WindowSearchTest::rowsAppearAreCountedAndFilter() {
    fake::FakeSearchEngine engine({.pages = 2, .hitsPerPage = 5});
    testing::FakeDesktop desktop;
    Shell shell(SearchEnvironment{.searchHost = engine.host()}, desktop, FilePath("/tmp"),
                "forum.example");
    fillCheckBoxTable(*shell.session()); // the startup sequence's last step
    MainWindow& w = shell.window();
    w.show();
    w.findChild<QLineEdit*>(qs(u8"编辑框1"))->setText(qs(u8"电影"));
    QTest::mouseClick(w.findChild<QCheckBox*>(qs(u8"选择框_百度")), Qt::LeftButton, {},
                      QPoint(4, 8));
    QTest::mouseClick(w.findChild<QCheckBox*>(qs(u8"选择框_360")), Qt::LeftButton, {},
                      QPoint(4, 8));
    // Answered only once the dispatch has started both sites (it resets the row counter
    // before each start), so that the numbering runs on across them.
    engine.hold("pan.baidu.com");
    engine.hold("yunpan.cn");
    QTest::mouseClick(w.searchButton(), Qt::LeftButton);
    engine.release("pan.baidu.com");
    engine.release("yunpan.cn");

    ResultModel* rows = w.model(control::超级列表框1);
    QTRY_COMPARE_WITH_TIMEOUT(rows->rowCount(), 20, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(shell), 20000);
    QCOMPARE(w.findChild<QLabel*>(qs(u8"标签2"))->text(), qs(u8"资源数：20"));
    for (int row = 0; row < 20; ++row)
        QCOMPARE(rows->cell(row, 0), QString::number(row + 1));
    QVERIFY(w.filterBox()->isEnabled());
    QVERIFY(w.filterButton()->isVisible());

    // Titles hold "资源 <n>": "资源 1" is in 1 and 10 to 19 of each site's numbers.
    w.filterBox()->setText(qs(u8"资源 1 "));
    QTest::mouseClick(w.filterButton(), Qt::LeftButton);
    QVERIFY(w.list(control::超级列表框2)->isVisible());
    QVERIFY(!w.list(control::超级列表框1)->isVisible());
    QCOMPARE(w.model(control::超级列表框2)->rows(), 2);
    QCOMPARE(w.findChild<QLabel*>(qs(u8"标签2"))->text(), qs(u8"结果：2"));
    w.filterBox()->clear();
    QVERIFY(w.list(control::超级列表框1)->isVisible());
}

// Calls from a worker thread are carried out on the window's thread while it waits.
void WindowSearchTest::workerCallsAreCarriedOutOnTheWindowsThread() {
    MainWindow w(mainWindowCaption("forum.example"));
    auto controls = std::make_shared<QtControls>(&w);
    std::atomic<bool> done{false};
    int row = -1;
    Text read;
    std::thread worker([&] {
        row = controls->appendRow(control::超级列表框1);
        controls->setCell(control::超级列表框1, row, 1, literal(u8"标题"));
        read = controls->cell(control::超级列表框1, row, 1);
        controls->setText(control::标签2, literal(u8"资源数：1"));
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done.load(), 5000);
    worker.join();
    QCOMPARE(row, 0);
    QVERIFY(read == literal(u8"标题"));
    // A change is queued and the worker goes on: it is carried out at the window's next turn.
    QTRY_COMPARE_WITH_TIMEOUT(w.findChild<QLabel*>(qs(u8"标签2"))->text(), qs(u8"资源数：1"), 5000);

    // After the window end nothing reaches it, and nothing waits.
    controls->detach();
    std::thread late([&] { controls->appendRow(control::超级列表框1); });
    late.join();
    QCOMPARE(w.model(control::超级列表框1)->rows(), 1);
}

void WindowSearchTest::popupCopyUsesTheHiddenFullListsSelection() {
    testing::FakeDesktop desktop;
    Shell shell(SearchEnvironment{}, desktop, FilePath("/tmp"), "forum.example");
    MainWindow& w = shell.window();
    ResultModel* rows = w.model(control::超级列表框1);
    for (int i = 0; i < 2; ++i) {
        const int row = rows->appendRow();
        rows->setCell(row, 1, QStringLiteral("t%1").arg(i));
        rows->setCell(row, 2, QStringLiteral("u%1").arg(i));
    }
    rows->publish();
    w.list(control::超级列表框1)->selectRow(1);
    w.filterBox()->setText(QStringLiteral("t"));
    QTest::mouseClick(w.filterButton(), Qt::LeftButton);
    w.model(control::超级列表框2)->publish();
    w.list(control::超级列表框2)->selectRow(0);
    w.copyAddressAction()->trigger();
    QVERIFY(desktop.clipboard == fromQString(QStringLiteral("u1")));
}
// The view hears of a row in view at once; of rows below the fold, together a little later.
void WindowSearchTest::rowsInViewShowAtOnceAndTheRestSoonAfter() {
    MainWindow w(mainWindowCaption("forum.example"));
    w.show();
    QtControls controls(&w);
    ResultModel* rows = w.model(control::超级列表框1);
    const auto appendShown = [&] {
        const int row = controls.appendRow(control::超级列表框1);
        controls.setCell(control::超级列表框1, row, 1, literal(u8"标题"));
        controls.repaintNow(control::超级列表框1);
    };
    appendShown();
    QCOMPARE(rows->rowCount(), 1);
    QCOMPARE(rows->data(rows->index(0, 1), Qt::DisplayRole).toString(), qs(u8"标题"));
    for (int i = 0; i < 100; ++i)
        appendShown();
    QCOMPARE(controls.rowCount(control::超级列表框1), 101);
    QVERIFY(rows->rowCount() < 101);
    QTRY_COMPARE_WITH_TIMEOUT(rows->rowCount(), 101, 2000);
    controls.deleteAllRows(control::超级列表框1);
    QCOMPARE(rows->rowCount(), 0);
    QCOMPARE(controls.rowCount(control::超级列表框1), 0);
}

// A worker reading from the window waits for the window's thread, and is let go when the
// window ends, even though the window's thread never came round to its call; the rows it
// handed over before are dropped.
void WindowSearchTest::theWindowsEndReleasesWaitingWorkers() {
    MainWindow w(mainWindowCaption("forum.example"));
    QtControls controls(&w);
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            controls.appendRow(control::超级列表框1); // handed over; the worker goes on
        controls.cell(control::超级列表框1, 0, 1);    // a read: waits for the window
        returned = true;
    });
    // No events are processed here, so the read waits behind the rows.
    QVERIFY2(testing::waitUntil([&] { return controls.waitingCalls() == 101; }, 10s),
             "the worker's calls never arrived");
    QVERIFY(!returned);
    controls.detach();
    QVERIFY2(testing::waitUntil([&] { return returned.load(); }, 10s), "the worker was not let go");
    worker.join();
    QCoreApplication::processEvents(); // the stale wake-up finds nothing to do
    QCOMPARE(w.model(control::超级列表框1)->rows(), 0);
    QCOMPARE(controls.rowCount(control::超级列表框1), 0);
}

// A slice of handed-over calls that ends past its budget (here every slice does) leaves the
// window wakeable: the worker's next read is carried out, not waited for forever.
void WindowSearchTest::aSliceThatEndsPastItsBudgetNeverStrandsAWorker() {
    MainWindow w(mainWindowCaption("forum.example"));
    QtControls controls(&w);
    controls.setSlice(0ms);
    std::atomic<bool> goOn{false}, read{false};
    Text seen;
    std::thread worker([&] {
        controls.setText(control::标签2, literal(u8"资源数：1"));
        while (!goOn)
            std::this_thread::sleep_for(1ms);
        seen = controls.text(control::标签2);
        read = true;
    });
    auto* label = w.findChild<QLabel*>(qs(u8"标签2"));
    const bool changed = QTest::qWaitFor([&] { return label->text() == qs(u8"资源数：1"); }, 5000);
    goOn = true;
    const bool carried = QTest::qWaitFor([&] { return read.load(); }, 5000);
    controls.detach(); // lets a stranded worker go, so that the test can end
    worker.join();
    QVERIFY(changed);
    QVERIFY2(carried, "the worker's read was never carried out");
    QVERIFY(seen == literal(u8"资源数：1"));
}

// A click that changes the window while a worker's rows wait is carried out for one slice at
// most (here a budget of zero: one call), the rest after; a read still sees them all.
void WindowSearchTest::aChangeOnTheWindowsThreadWaitsNoLongerThanASlice() {
    MainWindow w(mainWindowCaption("forum.example"));
    QtControls controls(&w);
    controls.setSlice(0ms);
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
            controls.appendRow(control::超级列表框1);
    });
    worker.join(); // no events processed: all 200 wait
    QCOMPARE(controls.waitingCalls(), std::size_t(200));
    controls.setText(control::标签2, literal(u8"资源数：200"));
    QVERIFY2(controls.waitingCalls() >= 199, "the change drained the queue at once");
    QVERIFY(controls.text(control::标签2) == literal(u8"资源数：200"));
    QCOMPARE(controls.waitingCalls(), std::size_t(0));
    QCOMPARE(w.model(control::超级列表框1)->rows(), 200);
}

namespace {

// What a worker does for one row, as the search worker does it.
void handOverRow(Controls& controls, int number) {
    const int row = controls.appendRow(control::超级列表框1);
    controls.setCell(control::超级列表框1, row, 0, Text(std::to_string(number)));
    controls.setCell(control::超级列表框1, row, 1, Text("title " + std::to_string(number)));
    controls.setCell(control::超级列表框1, row, 2, Text("http://a/" + std::to_string(number)));
    controls.repaintNow(control::超级列表框1);
    controls.setText(control::标签2, Text(std::to_string(controls.rowCount(control::超级列表框1))));
}

// Rows handed over by a worker that went on without waiting for the window.
void handOverRows(Controls& controls, int first, int last) {
    std::thread worker([&] {
        for (int n = first; n <= last; ++n)
            handOverRow(controls, n);
    });
    worker.join(); // the window's thread has processed nothing meanwhile
}

} // namespace

// The filter, the export and a new search, each while rows are still being handed over: each
// sees every row handed over before it, as when every call waited.
void WindowSearchTest::commandsSeeTheRowsStillBeingHandedOver() {
    testing::FakeDesktop desktop;
    Shell shell(SearchEnvironment{}, desktop, FilePath("/tmp"), "forum.example");
    MainWindow& w = shell.window();
    w.show();
    Controls& controls = *shell.session()->controls;
    auto& qtControls = static_cast<QtControls&>(controls);

    handOverRows(controls, 1, 500);
    QVERIFY(qtControls.waitingCalls() > 0); // in flight
    QCOMPARE(controls.rowCount(control::超级列表框1), 500);
    // The filter: "title 1" is in 1, 10 to 19 and 100 to 199.
    w.filterBox()->setText(QStringLiteral("title 1"));
    shell.commands().resultFilter();
    QCOMPARE(qtControls.waitingCalls(), 0u);
    QCOMPARE(w.model(control::超级列表框2)->rows(), 111);
    QCOMPARE(w.findChild<QLabel*>(qs(u8"标签2"))->text(), qs(u8"结果：111"));
    w.filterBox()->clear();

    // The export.
    handOverRows(controls, 501, 600);
    QVERIFY(qtControls.waitingCalls() > 0);
    const Text exported = exportText(controls);
    QVERIFY(exported.view().find("title 600      http://a/600\r\n") != std::string_view::npos);
    QCOMPARE(w.model(control::超级列表框1)->rows(), 600);

    // A new search empties the list: rows handed over before it go, rows after it stay.
    handOverRows(controls, 601, 700);
    controls.deleteAllRows(control::超级列表框1);
    QCOMPARE(controls.rowCount(control::超级列表框1), 0);
    // Carried out after the rows before it, a slice at a time: the window's thread never
    // stalls behind them.
    QTRY_COMPARE_WITH_TIMEOUT(w.model(control::超级列表框1)->rows(), 0, 5000);
    handOverRows(controls, 1, 3);
    QTRY_COMPARE_WITH_TIMEOUT(w.model(control::超级列表框1)->rows(), 3, 5000);
    QCOMPARE(w.model(control::超级列表框1)->cell(2, 2), QStringLiteral("http://a/3"));
    QTRY_COMPARE_WITH_TIMEOUT(w.findChild<QLabel*>(qs(u8"标签2"))->text(), QStringLiteral("3"),
                              5000);
}

namespace {

// A shell whose window is shown, with the sites of `sites` ticked and a keyword typed.
struct SearchingShell {
    SearchingShell(const std::string& engineHost, std::initializer_list<int> sites)
        : shell(SearchEnvironment{.searchHost = engineHost}, desktop, FilePath("/tmp"),
                "forum.example") {
        fillCheckBoxTable(*shell.session());
        shell.window().show();
        Controls& controls = *shell.session()->controls;
        controls.setText(control::编辑框1, literal(u8"电影"));
        for (const int site : sites)
            controls.setTicked(siteCatalogue()[static_cast<std::size_t>(site - 1)].checkBox, true);
    }
    QString toolTipOf(int site) {
        return shell.window()
            .checkBox(siteCatalogue()[static_cast<std::size_t>(site - 1)].checkBox)
            ->toolTip();
    }
    testing::FakeDesktop desktop;
    Shell shell;
};

std::string hostOf(int site) {
    return std::string(siteCatalogue()[static_cast<std::size_t>(site - 1)].shareHost);
}

} // namespace

// A mixed search: each site's check box tells its outcome, and the status window lists every
// site with a line that sums them up.
void WindowSearchTest::eachSitesOutcomeShowsInTheWindow() {
    fake::FakeSearchEngine engine({.hitsPerPage = 2});
    engine.setBehaviour(hostOf(1), {.failure = fake::EngineFailure::verification});
    engine.setBehaviour(
        hostOf(5), {.pages = 2, .hitsPerPage = 3, .failure = fake::EngineFailure::todaysLayout});
    engine.setBehaviour(hostOf(13), {.failure = fake::EngineFailure::errorPage});
    SearchingShell s(engine.host(), {1, 5, 13});
    QVERIFY(s.toolTipOf(1).isEmpty());
    s.shell.dispatch().startSearch();
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(s.shell), 20000);
    s.shell.status().refresh();

    QCOMPARE(s.shell.window().model(control::超级列表框1)->rows(), 6);
    QVERIFY2(s.toolTipOf(1).endsWith(qs(u8"搜索引擎要求安全验证（百度安全验证），未取得结果")),
             qPrintable(s.toolTipOf(1)));
    QVERIFY2(s.toolTipOf(5).startsWith(qs(u8"2 页，6 条，")), qPrintable(s.toolTipOf(5)));
    QVERIFY(s.toolTipOf(5).endsWith(qs(u8"：没有下一页")));
    QVERIFY(s.toolTipOf(13).endsWith(qs(u8"网络错误：服务器返回 HTTP 500")));
    // Rows were found, so the status window waits to be asked for.
    StatusWindow& status = s.shell.status().statusWindow();
    QVERIFY(!status.isVisible());
    s.shell.window().searchStatusAction()->trigger();
    QVERIFY(status.isVisible());
    QVERIFY(!status.isModal());
    QCOMPARE(status.table()->rowCount(), 3);
    QCOMPARE(status.table()->horizontalHeaderItem(4)->text(), qs(u8"状态"));
    QCOMPARE(status.table()->item(0, 0)->text(), qs(u8"百度网盘"));
    QCOMPARE(status.table()->item(1, 1)->text(), QStringLiteral("2"));
    QCOMPARE(status.table()->item(1, 2)->text(), QStringLiteral("6"));
    QCOMPARE(status.summary()->text(), qs(u8"3 个网盘：1 个完成，1 个要求安全验证，1 个网络错误"));
    QVERIFY(s.shell.window().control(control::标签2)->toolTip().isEmpty());
}

// Every site asked for verification: the count label says why nothing was found, and the
// status window opens by itself, once for that search.
void WindowSearchTest::aSearchThatFoundNothingBecauseSitesFailedSaysSoOnce() {
    fake::FakeSearchEngine engine({.failure = fake::EngineFailure::verification});
    SearchingShell s(engine.host(), {1, 5});
    s.shell.dispatch().startSearch();
    StatusWindow& status = s.shell.status().statusWindow();
    QTRY_VERIFY_WITH_TIMEOUT(status.isVisible(), 20000);
    QCOMPARE(s.shell.session()->runningWorkers.load(), 0);
    QCOMPARE(s.shell.window().control(control::标签2)->toolTip(),
             qs(u8"没有找到结果：2 个网盘要求安全验证（详见“搜索状态”）"));
    QCOMPARE(status.summary()->text(), qs(u8"2 个网盘：2 个要求安全验证"));
    status.close();
    s.shell.status().refresh();
    QVERIFY2(!status.isVisible(), "opened again for the same search");
    // A new search takes the explanation away until it has ended.
    engine.hold(hostOf(1));
    s.shell.dispatch().startSearch();
    s.shell.status().refresh();
    QVERIFY(s.shell.window().control(control::标签2)->toolTip().isEmpty());
    engine.release(hostOf(1));
    QTRY_VERIFY_WITH_TIMEOUT(status.isVisible(), 20000);
}

// Searches told apart by their numbers: each new search that found nothing is explained,
// wherever its outcome table happens to be made.
void WindowSearchTest::everySearchThatFoundNothingIsExplained() {
    fake::FakeSearchEngine engine({.failure = fake::EngineFailure::verification});
    SearchingShell s(engine.host(), {1});
    StatusWindow& status = s.shell.status().statusWindow();
    QLabel* countLabel = s.shell.window().findChild<QLabel*>(qs(u8"标签2"));
    for (int search = 1; search <= 4; ++search) {
        s.shell.dispatch().startSearch();
        QTRY_VERIFY_WITH_TIMEOUT(searchDone(s.shell), 20000);
        s.shell.status().refresh();
        QVERIFY2(status.isVisible(), qPrintable(QStringLiteral("search %1").arg(search)));
        QVERIFY(!countLabel->toolTip().isEmpty());
        status.close();
    }
}

// What Qt would show of a tooltip: markup read as rich text, anything else as it is.
QString shownText(const QString& toolTip) {
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

// A verification page's title is a text from a page: markup in it is shown, never obeyed.
void WindowSearchTest::aVerificationPagesTitleShowsAsPlainText() {
    const std::string title = "<img src=\"http://x/y.png\"><a href=\"http://e/\">e</a>";
    fake::FakeSearchEngine engine(
        {.failure = fake::EngineFailure::verification, .pageTitle = title});
    SearchingShell s(engine.host(), {1});
    s.shell.dispatch().startSearch();
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(s.shell), 20000);
    s.shell.status().refresh();
    const QString expected =
        qs(u8"搜索引擎要求安全验证（") + QString::fromStdString(title) + qs(u8"），未取得结果");
    QVERIFY2(shownText(s.toolTipOf(1)).endsWith(expected), qPrintable(s.toolTipOf(1)));
    StatusWindow& status = s.shell.status().statusWindow();
    QTRY_VERIFY_WITH_TIMEOUT(status.isVisible(), 5000);
    QCOMPARE(status.table()->item(0, 4)->text(), expected);
}

// A whole search whose pages name each hit's share: the columns after the system's three show
// the service, the code and the real address; the popup's item copies link and code.
void WindowSearchTest::eachRowShowsItsShareAndCopiesLinkAndCode() {
    fake::FakeSearchEngine engine({.hitsPerPage = 3, .failure = fake::EngineFailure::todaysLayout});
    SearchingShell s(engine.host(), {1});
    s.shell.dispatch().startSearch();
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(s.shell), 20000);
    ResultModel* rows = s.shell.window().model(control::超级列表框1);
    QCOMPARE(rows->rows(), 3);
    rows->publish();
    for (int row = 0; row < 3; ++row) {
        const std::optional<std::string> real = fake::fakeRealAddress("pan.baidu.com", row);
        const std::optional<std::string> code = fake::fakeSnippetCode(row);
        QCOMPARE(rows->cell(row, column::网盘), real ? qs(u8"百度网盘") : QString());
        QCOMPARE(rows->cell(row, column::提取码),
                 real && code ? QString::fromStdString(*code) : QString());
        QCOMPARE(rows->cell(row, column::真实地址), QString::fromStdString(real.value_or("")));
        QCOMPARE(rows->cell(row, column::地址),
                 QString::fromStdString(fake::fakeHitAddress("pan.baidu.com", row)));
    }
    s.shell.window().list(control::超级列表框1)->selectRow(0);
    s.shell.window().copyLinkAndCodeAction()->trigger();
    QCOMPARE(toQString(s.desktop.clipboard.value_or(Text())),
             qs(u8"链接：") + QString::fromStdString(*fake::fakeRealAddress("pan.baidu.com", 0)) +
                 qs(u8" 提取码：") + QString::fromStdString(*fake::fakeSnippetCode(0)));
    s.shell.window().openSharePageAction()->trigger();
    QCOMPARE(s.desktop.openedAddresses.size(), std::size_t(1));
    QCOMPARE(toQString(s.desktop.openedAddresses[0]),
             QString::fromStdString(*fake::fakeRealAddress("pan.baidu.com", 0) +
                                    "?pwd=" + *fake::fakeSnippetCode(0)));
}

// A row whose page named no target: copying its link resolves the engine's redirect address
// away from the window's thread, and the link arrives on the clipboard when the answer does.
void WindowSearchTest::aRowsRedirectAddressIsResolvedWhenItsLinkIsCopied() {
    fake::FakeSearchEngine engine({.hitsPerPage = 2, .redirectsHere = true});
    testing::FakeDesktop desktop;
    Shell shell(SearchEnvironment{.searchHost = engine.host(), .resolvePace = {.gap = 0ms}},
                desktop, FilePath("/tmp"), "forum.example");
    fillCheckBoxTable(*shell.session());
    Controls& controls = *shell.session()->controls;
    controls.setText(control::编辑框1, literal(u8"电影"));
    controls.setTicked(siteCatalogue()[0].checkBox, true);
    shell.dispatch().startSearch();
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(shell), 20000);
    ResultModel* rows = shell.window().model(control::超级列表框1);
    QCOMPARE(rows->cell(1, column::真实地址), QString());
    rows->publish(); // the view hears of every row, so that one can be selected
    shell.window().list(control::超级列表框1)->selectRow(1);
    shell.window().copyLinkAndCodeAction()->trigger();
    const QString target = QString::fromStdString(fake::fakeResolvedAddress("pan.baidu.com", 1));
    QTRY_COMPARE_WITH_TIMEOUT(toQString(desktop.clipboard.value_or(Text())),
                              qs(u8"链接：") + target, 10000);
    QCOMPARE(rows->cell(1, column::真实地址), target);
    QCOMPARE(rows->cell(1, column::网盘), qs(u8"百度网盘"));
}

// A whole search against the fake engine and the fake share services. A check still under
// way when a new search starts never lands in the new list; rows with a share show their
// verdict, "已检查 n/m" tells how far, 只看有效链接 hides the rest and shows them again; the
// choice to check rows by themselves is kept for the next run.
void WindowSearchTest::rowsWithAShareShowWhetherItIsStillThere() {
    fake::FakeSearchEngine engine({.hitsPerPage = 6, .failure = fake::EngineFailure::todaysLayout});
    fake::FakeShareServices services;
    const testing::ScratchFolder scratch("shareseek-window-checks");
    const FilePath& folder = scratch.path;
    testing::FakeDesktop desktop;
    // One check at a time a service, so that its answers come back in the order asked.
    const CheckSetup checks{
        .enabled = true, .pace = {.inFlight = 1, .gap = 0ms}, .origins = services.origins()};
    auto shell = std::make_unique<Shell>(SearchEnvironment{.searchHost = engine.host()}, desktop,
                                         UserFiles(folder), "forum.example", checks);
    fillCheckBoxTable(*shell->session());
    MainWindow& w = shell->window();
    w.show();
    Controls& controls = *shell->session()->controls;
    ResultModel* rows = w.model(control::超级列表框1);
    QTableView* view = w.list(control::超级列表框1);
    const auto* progress = w.findChild<QLabel*>(qs(u8"标签_检查"));
    QVERIFY(progress);
    const auto search = [&](const char8_t* keyword) {
        controls.setText(control::编辑框1, literal(keyword));
        controls.setTicked(siteCatalogue()[0].checkBox, true);
        shell->dispatch().startSearch();
        QTRY_VERIFY_WITH_TIMEOUT(searchDone(*shell), 20000);
        rows->publish(); // the view hears of every row, so that one can be selected
    };

    // Checks by hand only. The first search's first share (Fk000001, alive) is asked, its answer
    // held until a new search lists other shares in its place.
    w.automaticChecksAction()->trigger();
    services.hold();
    search(u8"电影");
    QCOMPARE(rows->cell(0, column::真实地址), qs(u8"https://pan.baidu.com/s/1Fk000001"));
    view->selectRow(0);
    w.checkLinkAction()->trigger();
    QCOMPARE(rows->cell(0, column::状态), qs(u8"检查中…"));
    QCOMPARE(progress->text(), qs(u8"已检查 0/1"));
    QTRY_COMPARE_WITH_TIMEOUT(services.requests(), 1, 10000);
    engine.setBehaviour(
        "pan.baidu.com",
        {.hitsPerPage = 6, .firstHit = 6, .failure = fake::EngineFailure::todaysLayout});
    search(u8"音乐");
    QCOMPARE(rows->cell(0, column::真实地址), qs(u8"https://pan.baidu.com/s/1Fk000007"));
    services.release();
    QTRY_VERIFY_WITH_TIMEOUT(services.answered() >= 1, 10000);
    // A share of the new search, asked now of the same service's one thread, comes back after
    // the old answer: once its verdict shows, the old one has been dealt with.
    view->selectRow(3);
    w.checkLinkAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(rows->cell(3, column::状态), qs(u8"已失效"), 10000);
    QCOMPARE(rows->rows(), 6);
    for (int row = 0; row < 6; ++row)
        if (row != 3)
            QCOMPARE(rows->cell(row, column::状态), QString());
    QCOMPARE(progress->text(), qs(u8"已检查 1/1"));

    // What the fake services say of hits 6 to 11 (shares Fk000007 to Fk000012; hits 8 and 11
    // name none): Fk000007 and Fk000011 need a code, and the page gives the right one beside
    // them; Fk000010 is gone. Fk000008 holds one file; the others their ten entries, folders
    // among them, so no size is said.
    services.setContent("Fk000008", {.title = "原盘.iso",
                                     .files = {{.name = "原盘.iso", .size = 3 * (1LL << 29)}},
                                     .sharedAt = 1767225600});
    const struct {
        const char8_t* share;
        const char8_t* status;
        const char8_t* size;
        const char8_t* files;
    } expected[] = {{u8"https://pan.baidu.com/s/1Fk000007", u8"有效", u8"", u8"10"},
                    {u8"https://pan.baidu.com/s/1Fk000008", u8"有效", u8"1.5 GB", u8"1"},
                    {u8"", u8"", u8"", u8""},
                    {u8"https://pan.baidu.com/s/1Fk000010", u8"已失效", u8"", u8""},
                    {u8"https://pan.baidu.com/s/1Fk000011", u8"有效", u8"", u8"10"},
                    {u8"", u8"", u8"", u8""}};
    w.checkAllLinksAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(progress->text(), qs(u8"已检查 4/4"), 10000);
    for (int row = 0; row < 6; ++row) {
        QCOMPARE(rows->cell(row, column::真实地址), qs(expected[row].share));
        QCOMPARE(rows->cell(row, column::状态), qs(expected[row].status));
        QCOMPARE(rows->cell(row, column::大小), qs(expected[row].size));
        QCOMPARE(rows->cell(row, column::文件), qs(expected[row].files));
    }
    w.aliveOnlyAction()->trigger();
    for (int row = 0; row < 6; ++row)
        QCOMPARE(view->isRowHidden(row), rows->cell(row, column::状态) != qs(u8"有效"));
    w.aliveOnlyAction()->trigger();
    for (int row = 0; row < 6; ++row)
        QVERIFY(!view->isRowHidden(row));

    // Turned back on, rows are checked by themselves (their verdicts held: nothing asked).
    w.automaticChecksAction()->trigger();
    const int asked = services.requests();
    search(u8"电影");
    QTRY_COMPARE_WITH_TIMEOUT(progress->text(), qs(u8"已检查 4/4"), 10000);
    QCOMPARE(services.requests(), asked);

    w.automaticChecksAction()->trigger();
    shell.reset();
    Shell again(SearchEnvironment{.searchHost = engine.host()}, desktop, UserFiles(folder),
                "forum.example", checks);
    QVERIFY(!again.window().automaticChecksAction()->isChecked());
    QVERIFY(!again.rowChecks()->automatic());
}

// The engine menu as the settings file says (a broken file: the defaults); a search where the
// system's engine asks for verification goes on with the next engine through the window's own
// workers, and each site's outcome names both; the choice is kept for the next run.
void WindowSearchTest::aSiteWhoseEngineVerifiesGoesOnWithTheChosenOrder() {
    fake::FakeSearchEngine baidu({.failure = fake::EngineFailure::verification});
    fake::FakeProfileEngine bing(*engineNamed("bing"), {.pages = 2, .hitsPerPage = 3});
    const testing::ScratchFolder scratch("shareseek-window-engines");
    const FilePath& folder = scratch.path;
    {
        std::ofstream broken(folder / "shareseek.ini", std::ios::binary);
        broken << "[engines\nfirst=\xff\xfe=bing\n\0\n";
    }
    testing::FakeDesktop desktop;
    const SearchEnvironment environment{.searchHost = baidu.host(),
                                        .engineHosts = {{"bing", bing.host()}}};
    auto shell = std::make_unique<Shell>(environment, desktop, UserFiles(folder), "forum.example");
    MainWindow& w = shell->window();
    QVERIFY(w.engineAction("baidu")->isChecked());
    QVERIFY(!w.fallBackAction()->isChecked());
    QVERIFY2(shell->session()->engineOrder.get().engines.empty(), "the system engine alone");

    w.fallBackAction()->trigger();
    fillCheckBoxTable(*shell->session());
    Controls& controls = *shell->session()->controls;
    controls.setText(control::编辑框1, literal(u8"电影"));
    controls.setTicked(siteCatalogue()[0].checkBox, true);
    controls.setTicked(siteCatalogue()[4].checkBox, true);
    shell->dispatch().startSearch();
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(*shell), 20000);
    ResultModel* rows = w.model(control::超级列表框1);
    QCOMPARE(rows->rows(), 12);
    const auto outcomes = shell->session()->outcomes()->snapshot();
    QCOMPARE(outcomes.size(), 2u);
    for (const SiteOutcome& outcome : outcomes) {
        QCOMPARE(outcome.engines, (std::vector<std::string>{"baidu", "bing"}));
        QCOMPARE(outcome.end, SiteEnd::noNextPage);
        QCOMPARE(outcome.rows, 6);
    }
    // The targets Bing encodes are each row's real address.
    QVERIFY(rows->cell(0, column::真实地址).startsWith(QStringLiteral("https://")));

    w.engineAction("sogou")->trigger();
    shell.reset();
    Shell again(environment, desktop, UserFiles(folder), "forum.example");
    QVERIFY(again.window().engineAction("sogou")->isChecked());
    QVERIFY(again.window().fallBackAction()->isChecked());
    const EngineOrder order = again.session()->engineOrder.get();
    QCOMPARE(order.engines.size(), engineProfiles().size());
    QCOMPARE(order.engines.front().name(), std::string_view("sogou"));
}

// With the channel source on, a search reads the user's channels beside its sites through the
// window's own workers: every share link of every message is a row in the one list, numbered
// with the sites' rows, its code beside it; each channel has its outcome like a site.
void WindowSearchTest::channelsRowsArriveBesideTheSitesRows() {
    fake::FakeSearchEngine engine({.hitsPerPage = 3});
    fake::FakeChannels channels({.pages = 2, .messagesPerPage = 2});
    const testing::ScratchFolder scratch("shareseek-window-channels");
    const FilePath& folder = scratch.path;
    {
        std::ofstream list(folder / "_channels_.txt", std::ios::binary);
        list << "films\n@shows\n# a comment\nno/such\n";
    }
    testing::FakeDesktop desktop;
    Shell shell(SearchEnvironment{.searchHost = engine.host(), .channelHost = channels.host()},
                desktop, UserFiles(folder), "forum.example");
    fillCheckBoxTable(*shell.session());
    QVERIFY2(shell.session()->searchedChannels.get().empty(), "off by default");
    shell.window().searchChannelsAction()->trigger();
    QCOMPARE(shell.session()->searchedChannels.get(), (std::vector<std::string>{"films", "shows"}));

    Controls& controls = *shell.session()->controls;
    controls.setText(control::编辑框1, literal(u8"电影"));
    controls.setTicked(siteCatalogue()[0].checkBox, true);
    controls.setTicked(siteCatalogue()[4].checkBox, true);
    shell.dispatch().startSearch();
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(shell), 20000);
    ResultModel* rows = shell.window().model(control::超级列表框1);
    QCOMPARE(rows->rows(), 3 + 3 + 12 + 12);
    std::set<QString> numbers;
    int channelRows = 0;
    for (int row = 0; row < rows->rows(); ++row) {
        numbers.insert(rows->cell(row, column::序号));
        const QString address = rows->cell(row, column::地址);
        if (!address.contains(QStringLiteral("baidu.com/link")) &&
            !address.contains(QStringLiteral("/link?url="))) {
            ++channelRows;
            QVERIFY(rows->cell(row, column::名称).startsWith(qs(u8"电影 ")));
            QVERIFY(!rows->cell(row, column::网盘).isEmpty());
        }
    }
    QCOMPARE(numbers.size(), static_cast<std::size_t>(rows->rows()));
    QCOMPARE(channelRows, 24);
    const auto outcomes = shell.session()->outcomes()->snapshot();
    QCOMPARE(outcomes.size(), 4u);
    QCOMPARE(outcomes[2].caption, Text("films"));
    QCOMPARE(outcomes[2].pages, 2);
    QCOMPARE(outcomes[2].rows, 12);
    QCOMPARE(outcomes[2].end, SiteEnd::noNextPage);
}

// The proxy set in 网络设置 carries the channel pages: the channels' host is a name only the
// proxy knows (the proxy resolves names, so none is looked up here), so rows come only through
// it. A text that names no proxy changes nothing; the proxy is kept for the next run.
void WindowSearchTest::channelsAreReadThroughTheProxySet() {
    fake::FakeChannels channels({.pages = 1, .messagesPerPage = 2});
    fake::Socks5Proxy proxy;
    const std::string port = channels.host().substr(channels.host().find(':') + 1);
    const testing::ScratchFolder scratch("shareseek-window-proxy");
    const FilePath& folder = scratch.path;
    { std::ofstream(folder / "_channels_.txt") << "films\n"; }
    testing::FakeDesktop desktop;
    const SearchEnvironment environment{.channelHost = "channels.test:" + port};
    auto shell = std::make_unique<Shell>(environment, desktop, UserFiles(folder), "forum.example");
    fillCheckBoxTable(*shell->session());
    shell->window().searchChannelsAction()->trigger();
    Controls& controls = *shell->session()->controls;
    controls.setText(control::编辑框1, literal(u8"电影"));
    const auto outcome = [&] { return shell->session()->outcomes()->snapshot().at(0); };
    QVERIFY(!shell->setProxy("not a proxy", false));
    QCOMPARE(shell->session()->network.get().proxy, std::nullopt);
    QVERIFY(shell->setProxy(proxy.address(), false));
    shell->dispatch().startSearch();
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(*shell), 20000);
    QCOMPARE(outcome().end, SiteEnd::noNextPage);
    QCOMPARE(outcome().rows, 6);
    QCOMPARE(shell->window().model(control::超级列表框1)->rows(), 6);
    QVERIFY(!proxy.carried().empty());

    shell.reset();
    Shell again(environment, desktop, UserFiles(folder), "forum.example");
    QCOMPARE(again.session()->network.get().proxy, std::optional(proxy.address()));
}

namespace {

// Fills in the "网络设置" window once it is open, then confirms it.
void answerNetworkSettings(const QString& proxy, bool forEngines) {
    QTimer::singleShot(0, [proxy, forEngines] {
        auto* dialog = dynamic_cast<NetworkSettingsDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->proxyBox()->setText(proxy);
        dialog->enginesBox()->setChecked(forEngines);
        dialog->accept();
    });
}

} // namespace

// The engines go through the proxy only where the user ticked it in 网络设置: unticked, the
// engine is asked directly as it always was; ticked, every results page goes through the
// proxy. The choice is kept for the next run; an address that names no proxy is said.
void WindowSearchTest::enginesGoThroughTheProxyWhenTicked() {
    fake::FakeSearchEngine engine({.hitsPerPage = 3});
    fake::Socks5Proxy proxy;
    const testing::ScratchFolder scratch("shareseek-window-engine-proxy");
    const FilePath& folder = scratch.path;
    testing::FakeDesktop desktop;
    const SearchEnvironment environment{.searchHost = engine.host()};
    auto shell = std::make_unique<Shell>(environment, desktop, UserFiles(folder), "forum.example");
    fillCheckBoxTable(*shell->session());
    Controls& controls = *shell->session()->controls;
    controls.setText(control::编辑框1, literal(u8"电影"));
    controls.setTicked(siteCatalogue()[0].checkBox, true);
    const auto rows = [&] { return shell->session()->outcomes()->snapshot().at(0).rows; };
    const std::string port = engine.host().substr(engine.host().find(':') + 1);

    answerNetworkSettings(QString::fromStdString(proxy.address()), false);
    shell->askForProxy();
    QCOMPARE(shell->session()->network.get().proxy, std::optional(proxy.address()));
    shell->dispatch().startSearch();
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(*shell), 20000);
    QCOMPARE(rows(), 3);
    QVERIFY2(proxy.carried().empty(), "unticked, the engine is asked directly");

    answerNetworkSettings(QString::fromStdString(proxy.address()), true);
    shell->askForProxy();
    QCOMPARE(shell->session()->network.get().engineProxy(), std::optional(proxy.address()));
    shell->dispatch().startSearch();
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(*shell), 20000);
    QCOMPARE(rows(), 3);
    QVERIFY(!proxy.carried().empty());
    for (const int carried : proxy.carried())
        QCOMPARE(carried, std::stoi(port));

    answerNetworkSettings(QStringLiteral("nowhere"), false);
    shell->askForProxy();
    QCOMPARE(desktop.messages().back().text, literal(u8"代理地址无效：nowhere"));
    QCOMPARE(shell->session()->network.get().engineProxy(), std::optional(proxy.address()));

    shell.reset();
    Shell again(environment, desktop, UserFiles(folder), "forum.example");
    QCOMPARE(again.session()->network.get().engineProxy(), std::optional(proxy.address()));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    applyProgramLook(app);
    WindowSearchTest test;
    return QTest::qExec(&test, argc, argv);
}
