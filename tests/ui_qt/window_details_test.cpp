#include "fake_engine/fake_search_engine.h"
#include "search/site_catalogue.h"
#include "shares/share_link.h"
#include "support/fake_desktop.h"
#include "support/scratch_folder.h"
#include "text/codepage.h"
#include "ui/qt/look.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_controls.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/ranked_rows.h"
#include "ui/qt/result_model.h"
#include "ui/qt/share_contents_window.h"
#include "ui/qt/share_filters.h"
#include "ui/qt/shell.h"
#include "ui/row_checks.h"

#include "window_details_test.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <map>
#include <set>

using namespace shareseek;
using namespace std::chrono_literals;

namespace {

constexpr std::int64_t MB = std::int64_t{1} << 20;
constexpr std::int64_t GB = std::int64_t{1} << 30;

// What the fake services answer, in turn: a folder of videos, an archive, an alive share that
// said nothing of itself, a dead one.
const CheckVerdict answers[] = {
    {Verdict::alive,
     {},
     {.name = "电影合集",
      .size = 3 * GB + GB / 2,
      .fileCount = 3,
      .files = {{"第一季", std::nullopt, true},
                {"第一季/01.mkv", 1 * GB + 200 * MB, false},
                {"预告.mp4", 200 * MB, false},
                {"字幕", std::nullopt, true}},
      .sharedAt = 1700000000}},
    {Verdict::alive,
     {},
     {.name = "资料", .size = 500 * MB, .fileCount = 1, .files = {{"资料.zip", 500 * MB, false}}}},
    {Verdict::alive, {}, {}},
    {Verdict::dead, {}, {}},
};

// Answers on the window's thread, a moment later, as the real checks do; remembers which
// answer each share was given.
class FakeChecking : public LinkChecking {
public:
    void check(const ShareLink& share, std::function<void(const CheckVerdict&)> done,
               bool) override {
        const CheckVerdict& verdict = answers[given_.size() % std::size(answers)];
        given_[share.id] = &verdict;
        const int round = round_;
        QTimer::singleShot(5, qApp, [this, round, verdict, done = std::move(done)] {
            if (round == round_)
                done(verdict);
        });
    }
    void dropWaiting() override { ++round_; }
    // What the share of a row's real address was told, nullptr for none.
    const CheckVerdict* given(const QString& realAddress) const {
        const auto share = recogniseShareLink(realAddress.toStdString());
        const auto found = share ? given_.find(share->id) : given_.end();
        return found == given_.end() ? nullptr : found->second;
    }
    std::size_t asked() const { return given_.size(); }

private:
    std::map<std::string, const CheckVerdict*> given_;
    int round_ = 0;
};

bool searchDone(Shell& shell) {
    return shell.session()->runningWorkers == 0 &&
           static_cast<QtControls&>(*shell.session()->controls).waitingCalls() == 0;
}

// A whole search, its shares checked through `checking`.
struct CheckedSearch {
    // `before` runs on the window before the search starts.
    explicit CheckedSearch(int hits, const std::function<void(MainWindow&)>& before = {})
        : engine({.hitsPerPage = hits, .failure = fake::EngineFailure::todaysLayout}),
          checking(std::make_shared<FakeChecking>()),
          shell(SearchEnvironment{.searchHost = engine.host()}, desktop, UserFiles(scratch.path),
                "forum.example", CheckSetup{.enabled = true, .checking = checking}) {
        fillCheckBoxTable(*shell.session());
        shell.window().show();
        if (before)
            before(shell.window());
        Controls& controls = *shell.session()->controls;
        controls.setText(control::编辑框1, literal(u8"电影"));
        controls.setTicked(siteCatalogue()[0].checkBox, true);
        shell.dispatch().startSearch();
    }
    MainWindow& w() { return shell.window(); }

    fake::FakeSearchEngine engine;
    testing::ScratchFolder scratch{"shareseek-window-details"};
    testing::FakeDesktop desktop;
    std::shared_ptr<FakeChecking> checking;
    Shell shell;
};

QString utf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// A search whose checks say what each share holds: 大小 and 文件 show it (empty where nothing
// was said), the title's tooltip names the share. The size and kind filters narrow both lists
// together with 只看有效链接, a row that said nothing hidden while either is set, and every row
// comes back as each is set back.
void WindowDetailsTest::aSearchsChecksFillSizeAndFilesAndTheFiltersNarrowTogether() {
    CheckedSearch s(12);
    MainWindow& w = s.w();
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(s.shell), 20000);
    ResultModel* rows = w.model(control::超级列表框1);
    const int count = rows->rows();
    QCOMPARE(count, 12);
    QTRY_VERIFY_WITH_TIMEOUT(s.checking->asked() >= 8, 10000);
    const auto* progress = w.findChild<QLabel*>(qs(u8"标签_检查"));
    const QString done = qs(u8"已检查 %1/%1").arg(s.checking->asked());
    QTRY_COMPARE_WITH_TIMEOUT(progress->text(), done, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<QtControls&>(*s.shell.session()->controls).waitingCalls(),
                              std::size_t(0), 5000);
    rows->publish();

    std::vector<const ShareDetails*> held(static_cast<std::size_t>(count), nullptr);
    std::set<std::ptrdiff_t> answersSeen; // -1: a row with no share
    for (int row = 0; row < count; ++row) {
        const CheckVerdict* given = s.checking->given(rows->cell(row, column::真实地址));
        const ShareDetails none;
        const ShareDetails& details = given ? given->details : none;
        answersSeen.insert(given ? given - answers : -1);
        QCOMPARE(rows->cell(row, column::大小),
                 details.size ? utf8(sizeWords(*details.size)) : QString());
        QCOMPARE(rows->cell(row, column::文件),
                 details.fileCount ? QString::number(*details.fileCount) : QString());
        const QString tip = rows->data(rows->index(row, column::名称), Qt::ToolTipRole).toString();
        QCOMPARE(tip.contains(qs(u8"分享名：") + utf8(details.name)), !details.name.empty());
        QVERIFY(tip.startsWith(rows->cell(row, column::名称)));
        if (!details.empty())
            held[static_cast<std::size_t>(row)] = rows->details(row).get();
        QCOMPARE(rows->details(row) != nullptr, !details.empty());
    }
    QCOMPARE(answersSeen.size(), std::size(answers) + 1);

    // The text filter's list takes the same cells and details.
    w.filterBox()->setText(qs(u8"电影"));
    w.filterButton()->click();
    QTableView* filteredView = w.list(control::超级列表框2);
    ResultModel* filtered = w.model(control::超级列表框2);
    QTRY_COMPARE(filtered->rows(), count);
    QTRY_COMPARE(static_cast<QtControls&>(*s.shell.session()->controls).waitingCalls(),
                 std::size_t(0));
    filtered->publish();
    for (int row = 0; row < count; ++row) {
        QCOMPARE(filtered->cell(row, column::大小), rows->cell(row, column::大小));
        QCOMPARE(filtered->details(row), rows->details(row));
    }

    QDoubleSpinBox* size = w.shareFilters().sizeBox();
    QComboBox* kind = w.shareFilters().kindBox();
    QAction* aliveOnly = w.aliveOnlyAction();
    struct Case {
        double gigabytes;
        const char8_t* kind; // nullptr: 全部类型
        bool aliveOnly;
    };
    const Case cases[] = {
        {1, nullptr, false},      {1, u8"视频", false},   {1, u8"视频", true},
        {0.2, u8"压缩包", false}, {0, u8"压缩包", false}, {0, u8"压缩包", true},
        {0, u8"文档", false},     {0, nullptr, true},     {0, nullptr, false},
        {4, nullptr, false},      {3.4, u8"视频", false},
    };
    for (const Case& c : cases) {
        const QString label = QStringLiteral("%1 GB, %2, alive only %3")
                                  .arg(c.gigabytes)
                                  .arg(c.kind ? qs(c.kind) : QStringLiteral("any"))
                                  .arg(c.aliveOnly);
        size->setValue(c.gigabytes);
        kind->setCurrentIndex(c.kind ? kind->findText(qs(c.kind)) : 0);
        if (aliveOnly->isChecked() != c.aliveOnly)
            aliveOnly->trigger();
        int shown = 0;
        for (int row = 0; row < count; ++row) {
            const ShareDetails* details = held[static_cast<std::size_t>(row)];
            bool expected = !c.aliveOnly || rows->cell(row, column::状态) == qs(u8"有效");
            if (c.gigabytes > 0)
                expected = expected && details && details->size &&
                           *details->size > static_cast<std::int64_t>(c.gigabytes * GB);
            if (c.kind) {
                const auto wanted = kind->currentData().toInt();
                expected =
                    expected && details && holdsKind(*details, static_cast<FileKind>(wanted));
            }
            shown += expected;
            for (QTableView* view : {w.list(control::超级列表框1), filteredView})
                QVERIFY2(view->isRowHidden(shownIndexOf(*view, rows->index(row, 0)).row()) ==
                             !expected,
                         qPrintable(label + QStringLiteral(", row %1").arg(row)));
        }
        if (c.gigabytes == 0 && !c.kind && !c.aliveOnly)
            QCOMPARE(shown, count); // every filter set back: every row again
    }
}

// 分享内容… on a row: its name, size and count at the top; a folder the service listed as a
// node with the files it named inside it, one it named alone as a node of its own; the copy
// buttons give the list as text and the share's address. A double click on 大小 opens it too,
// and opens no address; a row whose share said nothing says so.
void WindowDetailsTest::theContentsWindowShowsTheFilesAsATreeAndCopiesThem() {
    CheckedSearch s(8);
    MainWindow& w = s.w();
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(s.shell), 20000);
    ResultModel* rows = w.model(control::超级列表框1);
    QTRY_VERIFY_WITH_TIMEOUT(s.checking->asked() >= 3, 10000);
    int folderRow = -1;
    int silentRow = -1;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (int row = 0; row < rows->rows(); ++row) {
                const CheckVerdict* given = s.checking->given(rows->cell(row, column::真实地址));
                if (given == &answers[0] && rows->details(row))
                    folderRow = row;
                if (given == &answers[2] && rows->cell(row, column::状态) == qs(u8"有效"))
                    silentRow = row;
            }
            return folderRow >= 0 && silentRow >= 0;
        }(),
        10000);
    rows->publish();
    QTableView* view = w.list(control::超级列表框1);

    view->selectRow(folderRow);
    w.shareContentsAction()->trigger();
    ShareContentsWindow* opened = w.shareContents().opened();
    QVERIFY(opened);
    QVERIFY(opened->summary()->text().contains(qs(u8"分享名：电影合集")));
    QVERIFY(opened->summary()->text().contains(qs(u8"大小：3.5 GB")));
    QVERIFY(opened->summary()->text().contains(qs(u8"文件：3")));
    QTreeWidget* tree = opened->tree();
    QCOMPARE(tree->topLevelItemCount(), 3);
    const QTreeWidgetItem* season = tree->topLevelItem(0);
    QCOMPARE(season->text(0), qs(u8"第一季"));
    QCOMPARE(season->childCount(), 1);
    QCOMPARE(season->child(0)->text(0), qs(u8"01.mkv"));
    QCOMPARE(season->child(0)->text(1), QStringLiteral("1.2 GB"));
    QCOMPARE(tree->topLevelItem(1)->text(0), qs(u8"预告.mp4"));
    QCOMPARE(tree->topLevelItem(1)->text(1), QStringLiteral("200 MB"));
    QCOMPARE(tree->topLevelItem(2)->text(0), qs(u8"字幕"));
    QCOMPARE(tree->topLevelItem(2)->childCount(), 0);
    QVERIFY(!tree->topLevelItem(2)->toolTip(0).isEmpty()); // its files were not listed
    opened->copyListButton()->click();
    QCOMPARE(QApplication::clipboard()->text(),
             qs(u8"电影合集\n第一季/\n  01.mkv\t1.2 GB\n预告.mp4\t200 MB\n字幕/"));
    opened->copyAddressButton()->click();
    QCOMPARE(QApplication::clipboard()->text(), rows->cell(folderRow, column::真实地址));
    opened->close();
    QTRY_VERIFY(!w.shareContents().opened());

    // A double click on 大小 of the silent row: the window, saying nothing was said.
    const QRect cell = view->visualRect(shownIndexOf(*view, rows->index(silentRow, column::大小)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTRY_VERIFY(w.shareContents().opened());
    QCOMPARE(w.shareContents().opened()->tree()->topLevelItemCount(), 0);
    QVERIFY(!w.shareContents().opened()->copyListButton()->isEnabled());
    QTest::qWait(50); // a double click elsewhere opens the address by then
    QVERIFY(s.desktop.openedAddresses.empty());
}

// Filters chosen before the search hold for the rows and verdicts that come after: a row shows
// once its verdict says it matches, and only then.
void WindowDetailsTest::filtersChosenFirstHoldForRowsAndVerdictsThatComeLater() {
    CheckedSearch s(8, [](MainWindow& w) {
        w.shareFilters().sizeBox()->setValue(1);
        w.shareFilters().kindBox()->setCurrentIndex(
            w.shareFilters().kindBox()->findText(qs(u8"视频")));
        w.aliveOnlyAction()->trigger();
    });
    MainWindow& w = s.w();
    QTRY_VERIFY_WITH_TIMEOUT(searchDone(s.shell), 20000);
    ResultModel* rows = w.model(control::超级列表框1);
    QTRY_VERIFY_WITH_TIMEOUT(s.checking->asked() >= 4, 10000);
    const auto* progress = w.findChild<QLabel*>(qs(u8"标签_检查"));
    QTRY_COMPARE_WITH_TIMEOUT(progress->text(), qs(u8"已检查 %1/%1").arg(s.checking->asked()),
                              10000);
    QTRY_COMPARE(static_cast<QtControls&>(*s.shell.session()->controls).waitingCalls(),
                 std::size_t(0));
    rows->publish();
    QTableView* view = w.list(control::超级列表框1);
    int shown = 0;
    for (int row = 0; row < rows->rows(); ++row) {
        const bool folder = s.checking->given(rows->cell(row, column::真实地址)) == &answers[0];
        QCOMPARE(view->isRowHidden(row), !folder);
        shown += folder;
    }
    QVERIFY(shown > 0);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    applyProgramLook(app);
    WindowDetailsTest test;
    return QTest::qExec(&test, argc, argv);
}
