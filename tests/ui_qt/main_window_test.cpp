/*
 * Qt Test suite for the main window. init builds a fresh MainWindow before each test slot and
 * cleanup destroys it after, so each slot starts from the window as it opens. The slots find
 * controls by object name and compare each one's class, rectangle within the central widget,
 * caption, enabled and checked state, and whether its caption fits its width. Further slots check
 * the title and sizing, the two result lists' columns and selection, the menu bar, key reporting,
 * the extra-sites dialog, and how text crosses between Text and QString. main runs everything
 * under a QApplication with applyProgramLook applied first, so widgets are measured under that
 * look.
 */
#include "ui/qt/extra_sites_dialog.h"
#include "ui/qt/look.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_controls.h"
#include "ui/qt/qt_desktop_services.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/result_model.h"
#include "ui/qt/sort_menu.h"

#include "main_window_test.h"
#include "support/fake_controls.h"
#include "support/fake_desktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace shareseek;

namespace {

// One row of the table below. The name is looked up with findChild, and the kind is compared to
// metaObject()->className() as a string, so a subclass fails. The rectangle is compared after
// mapping into the central widget, and the caption is compared through captionOf.
struct Expected {
    const char8_t* name;
    const char* kind;
    QRect geometry; // in the client area
    const char8_t* caption;
};

// Every control of the main window: name, kind, place and size, caption.
const Expected expectedControls[] = {
    {u8"标签1", "QLabel", {17, 5, 80, 24}, u8"请输入关键字："},
    {u8"编辑框1", "QLineEdit", {113, 3, 303, 24}, u8""},
    {u8"按钮1", "QPushButton", {431, 1, 80, 28}, u8"给我搜"},
    {u8"按钮2", "QPushButton", {521, 1, 80, 28}, u8"随便搜搜"},
    {u8"标签4", "QLabel", {656, 8, 24, 24}, u8"1"},
    {u8"标签6", "QLabel", {8, 32, 328, 16}, u8"选择一个下面的网盘，然后输入关键字，点击给我搜按钮"},
    {u8"分组框1", "QGroupBox", {13, 45, 667, 156}, u8""},
    {u8"标签5", "QLabel", {648, 69, 32, 24}, u8""},
    {u8"选择框1", "QCheckBox", {448, 170, 72, 16}, u8"其他"},
    {u8"选择框_全部", "QCheckBox", {543, 165, 129, 19}, u8"【选择全部网盘】"},
    {u8"标签2", "QLabel", {286, 200, 106, 16}, u8""},
    {u8"标签3", "QLabel", {475, 200, 52, 16}, u8"结果搜索："},
    {u8"编辑框2", "QLineEdit", {531, 201, 128, 16}, u8""},
    {u8"超级按钮1", "QToolButton", {659, 201, 20, 16}, u8""},
    {u8"超级列表框1", "QTableView", {8, 224, 673, 282}, u8""},
    {u8"超级列表框2", "QTableView", {8, 224, 673, 282}, u8""},
    {u8"选择框_百度", "QCheckBox", {36, 60, 72, 16}, u8"百度网盘"},
    {u8"选择框_华为", "QCheckBox", {152, 61, 72, 16}, u8"华为网盘"},
    {u8"选择框_迅雷", "QCheckBox", {248, 61, 72, 16}, u8"迅雷快传"},
    {u8"选择框_旋风", "QCheckBox", {352, 61, 64, 16}, u8"QQ旋风"},
    {u8"选择框_360", "QCheckBox", {455, 61, 72, 16}, u8"360云盘"},
    {u8"选择框_千易", "QCheckBox", {551, 61, 72, 16}, u8"千易网盘"},
    {u8"选择框_盛大", "QCheckBox", {36, 94, 72, 16}, u8"盛大网盘"},
    {u8"选择框_爱问", "QCheckBox", {152, 95, 72, 16}, u8"爱问共享"},
    {u8"选择框_CSDN", "QCheckBox", {248, 95, 48, 16}, u8"CSDN"},
    {u8"选择框_金山", "QCheckBox", {352, 95, 80, 16}, u8"金山快盘"},
    {u8"选择框_千脑", "QCheckBox", {455, 95, 72, 16}, u8"千脑网盘"},
    {u8"选择框_城通", "QCheckBox", {551, 94, 72, 16}, u8"城通网盘"},
    {u8"选择框_400", "QCheckBox", {36, 128, 88, 16}, u8"400disk网盘"},
    {u8"选择框_纳米", "QCheckBox", {152, 129, 72, 16}, u8"纳米盘"},
    {u8"选择框_迅载", "QCheckBox", {248, 129, 72, 16}, u8"迅载网盘"},
    {u8"选择框_GXP", "QCheckBox", {352, 129, 64, 16}, u8"GXP网盘"},
    {u8"选择框_good", "QCheckBox", {455, 129, 72, 16}, u8"good.gd"},
    {u8"选择框_115", "QCheckBox", {551, 128, 72, 16}, u8"115网盘"},
    {u8"选择框_一木禾", "QCheckBox", {36, 164, 80, 16}, u8"一木禾网盘"},
    {u8"选择框_126", "QCheckBox", {152, 165, 88, 16}, u8"126disk网盘"},
    {u8"选择框_163", "QCheckBox", {248, 165, 72, 16}, u8"163网盘"},
    {u8"选择框_vdisk", "QCheckBox", {352, 165, 80, 16}, u8"vdisk威盘"},
};

// The text a control shows: a label's text, any button's text (push, check or tool button), a line
// edit's contents, or a group box's title. Any other class, such as QTableView, yields an empty
// QString, which matches the table's empty captions. The four classes share no base among them, so
// the order of the casts does not change the result.
QString captionOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    return {};
}

// Whether the caption's text fits the width the control gives it.
bool captionFits(QWidget* widget) {
    // An empty caption draws no text, so it can never be clipped.
    const QString caption = captionOf(widget);
    if (caption.isEmpty())
        return true;
    // Room starts at the full width, and check boxes and push buttons then give up what they draw
    // beside the text. A 72-pixel check box leaves 72 - 18 = 54 pixels, so ink ending at x = 53
    // fits and ink ending at 54 does not. Labels and tool buttons keep the full width.
    int room = widget->width();
    if (qobject_cast<QCheckBox*>(widget))
        room -= 13 + 3 + 2; // indicator, spacing, margin
    else if (qobject_cast<QPushButton*>(widget))
        room -= 8;
    // The ink of the text: a full-width colon ends in blank space that may lie past the box.
    return widget->fontMetrics().tightBoundingRect(caption).right() < room;
}

} // namespace

// Both are defaulted here rather than in the header, because the header holds a unique_ptr to a
// MainWindow it only forward-declares, and that unique_ptr's destructor needs the complete type.
MainWindowTest::MainWindowTest() = default;
MainWindowTest::~MainWindowTest() = default;

// Qt Test calls init before every test slot. Each slot therefore gets a window at its default size
// with no box ticked and no rows, whatever an earlier slot showed, focused or filled.
void MainWindowTest::init() {
    window = std::make_unique<MainWindow>(mainWindowCaption("forum.example"));
}
// Called after every slot, so a shown window or its dialogs do not outlive the slot that opened
// them.
void MainWindowTest::cleanup() {
    window.reset();
}

void MainWindowTest::everyControlStandsAtItsPlaceWithItsCaption() {
    QWidget* client = window->centralWidget();
    // The two lists' rectangle ends at 8 + 673 = 681 across and 224 + 282 = 506 down, so a client
    // area at least this large holds every rectangle in the table.
    QVERIFY(client->width() >= 681 && client->height() >= 506);
    for (const Expected& e : expectedControls) {
        const QString name = qs(e.name);
        auto* widget = window->findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget->metaObject()->className(), e.kind);
        // mapTo walks through intermediate parents such as the group box. Check boxes nested in it
        // are therefore compared in the same client coordinates as top-level controls.
        const QRect inClient(widget->mapTo(client, QPoint(0, 0)), widget->size());
        QVERIFY2(inClient == e.geometry, qPrintable(name));
        QVERIFY2(captionOf(widget) == qs(e.caption), qPrintable(name));
        // The table only holds controls that start enabled, and every check box must start
        // unticked.
        QVERIFY2(widget->isEnabled(), qPrintable(name));
        QVERIFY2(captionFits(widget), qPrintable(name + QStringLiteral(" is clipped")));
        if (auto* box = qobject_cast<QCheckBox*>(widget))
            QVERIFY2(!box->isChecked(), qPrintable(name));
    }
}

void MainWindowTest::theWindowHasItsCaptionAndGrowsFromItsDefaultSize() {
    QCOMPARE(window->windowTitle(),
             qs(u8"百度、360、旋风、华为等全部网盘资源搜索灵匣V10.19版 forum.example免费提供"));
    // It opens at its default size, the least it can have; it may grow and be maximised.
    QCOMPARE(window->centralWidget()->size(), MainWindow::clientSize);
    // Minimum equal to the opening size means the window can never shrink below where it opens.
    QCOMPARE(window->minimumSize(), window->size());
    QVERIFY(window->maximumWidth() > 2000 && window->maximumHeight() > 2000);
    QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!window->windowIcon().isNull());
}

void MainWindowTest::exactlyOneListIsVisible() {
    // A hidden top-level window reports every child as invisible, so the window must be shown
    // before one list can be told apart from the other. Both lists share one rectangle, so only
    // one may show.
    window->show();
    QVERIFY(window->list(control::超级列表框1)->isVisible());
    QVERIFY(!window->list(control::超级列表框2)->isVisible());
}

void MainWindowTest::theListsHaveTheirColumnsAndSortNothing() {
    for (const ControlName name : {control::超级列表框1, control::超级列表框2}) {
        QTableView* view = window->list(name);
        const QHeaderView* header = view->horizontalHeader();
        // The system's three columns as they are, then what we learn of each row's share; the
        // snippet is kept for the exports, not shown. (Their widths: WindowRoomTest.)
        const char8_t* titles[] = {u8"序号", u8"名称", u8"地址", u8"网盘", u8"提取码", u8"真实地址",
                                   u8"摘要", u8"状态", u8"时间", u8"大小", u8"文件"};
        // 大小 and 文件 stand beside 状态, 时间 after them.
        const int places[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 8, 9};
        // titles and places are indexed by model column. places gives each column's visual
        // position: model column 8 shows at position 10, while columns 9 and 10 show at 8 and 9.
        QCOMPARE(view->model()->columnCount(), column::count);
        for (int column = 0; column < column::count; ++column) {
            QCOMPARE(view->model()->headerData(column, Qt::Horizontal).toString(),
                     qs(titles[column]));
            // 时间 waits in the header's menu: the default size has no room for it.
            QCOMPARE(view->isColumnHidden(column), column == 6 || column == column::时间);
            QCOMPARE(header->visualIndex(column), places[column]);
        }
        QVERIFY(!view->isSortingEnabled());
        QVERIFY(header->sectionsMovable()); // the user's order
        QVERIFY(view->showGrid());
        QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    }
}

void MainWindowTest::theSelectionIsDrawnOnlyWithTheFocus() {
    window->show();
    QTableView* view = window->list(control::超级列表框1);
    ResultModel* rows = window->model(control::超级列表框1);
    // The row needs only its name cell filled, and it is published before it can be selected.
    rows->setCell(rows->appendRow(), 1, QStringLiteral("row"));
    rows->publish();
    view->selectRow(0);
    // The sample point is 40 pixels right of the name cell's centre, within the selected row.
    const QPoint inRow = view->visualRect(rows->index(0, 1)).center() + QPoint(40, 0);
    const auto colourAt = [&] { return view->viewport()->grab().toImage().pixelColor(inRow); };
    window->findChild<QLineEdit*>(qs(u8"编辑框1"))->setFocus();
    // While the keyword box holds focus, the selected row is painted in the plain Base colour.
    QCOMPARE(colourAt(), view->palette().color(QPalette::Base));
    view->setFocus();
    // The focus change and the repaint go through the event loop, so the comparison is retried
    // until the active Highlight colour appears.
    QTRY_COMPARE(colourAt(), view->palette().color(QPalette::Active, QPalette::Highlight));
}

void MainWindowTest::theMenuBarShowsTheUpdateMenuAndTheSearchStatus() {
    const QList<QAction*> top = window->menuBar()->actions();
    QCOMPARE(top.size(), 8);
    QCOMPARE(top[7]->text(), qs(u8"搜索站"));
    QCOMPARE(top[5]->text(), qs(u8"网络设置"));
    // These top-level entries carry no menu, so clicking them acts at once instead of opening a
    // list.
    QCOMPARE(top[5]->menu(), nullptr);
    QCOMPARE(top[6]->text(), qs(u8"排序"));
    QCOMPARE(top[1]->text(), qs(u8"搜索状态"));
    QCOMPARE(top[1]->menu(), nullptr);
    QCOMPARE(top[0]->text(), qs(u8"更新版本"));
    QCOMPARE(top[0]->menu()->actions().size(), 1);
    QCOMPARE(top[0]->menu()->actions()[0]->text(), qs(u8"点击更新"));
    // Separator actions have empty text, which is why the empty QString entries below stand for
    // separators.
    const auto texts = [](const QMenu* menu) {
        QStringList items;
        for (QAction* item : menu->actions())
            items << item->text();
        return items;
    };
    // The system's four items in their order, then a separator and the share's own, then what
    // the share holds and the checks.
    QCOMPARE(texts(window->popupMenu()),
             (QStringList{qs(u8"打开资源地址"), qs(u8"复制地址"), qs(u8"复制标题"),
                          qs(u8"全部导出"), QString(), qs(u8"复制链接和提取码"), qs(u8"打开分享页"),
                          qs(u8"导出 CSV"), qs(u8"导出 JSON"), QString(), qs(u8"分享内容…"),
                          qs(u8"检查链接"), qs(u8"检查全部链接")}));
    QCOMPARE(top[2]->text(), qs(u8"搜索引擎"));
    QCOMPARE(texts(top[2]->menu()),
             (QStringList{qs(u8"百度"), qs(u8"必应"), qs(u8"搜狗"), qs(u8"360搜索"), QString(),
                          qs(u8"要求验证时改用其他引擎")}));
    QVERIFY(window->engineAction("baidu")->isChecked());
    QVERIFY(!window->fallBackAction()->isChecked());
    QCOMPARE(top[3]->text(), qs(u8"频道"));
    QCOMPARE(texts(top[3]->menu()), (QStringList{qs(u8"搜索频道"), qs(u8"编辑频道…")}));
    QVERIFY(!window->searchChannelsAction()->isChecked());
    QCOMPARE(top[4]->text(), qs(u8"链接检查"));
    QCOMPARE(texts(top[4]->menu()), (QStringList{qs(u8"检查链接"), qs(u8"检查全部链接"), QString(),
                                                 qs(u8"自动检查链接"), qs(u8"只看有效链接")}));
    QVERIFY(window->automaticChecksAction()->isChecked());
    QVERIFY(!window->aliveOnlyAction()->isChecked());
    // 排序: the orders, the two filters, then the choices that leave rows out or merge them;
    // at first the list as it came.
    QCOMPARE(texts(top[6]->menu()),
             (QStringList{qs(u8"默认"), qs(u8"最新"), qs(u8"最相关"), qs(u8"有效优先"),
                          qs(u8"最大"), QString(), qs(u8"网盘"), qs(u8"时间"), QString(),
                          qs(u8"隐藏不相关结果"), qs(u8"合并重复")}));
    // These checked actions are the sort menu's starting state: arrival order, every service, and
    // all times, with merging off.
    QVERIFY(window->sortMenu().orderAction(rank::SortOrder::arrival)->isChecked());
    QVERIFY(window->sortMenu().everyServiceAction()->isChecked());
    QVERIFY(window->sortMenu().windowAction(rank::TimeWindow::all)->isChecked());
    QVERIFY(!window->sortMenu().mergeAction()->isChecked());
}

void MainWindowTest::enterInTheKeywordBoxReportsKeyCode13() {
    QList<int> keys;
    // The window is the connection's context, so the lambda cannot outlive the keys list it fills.
    connect(window.get(), &MainWindow::keywordKeyPressed, this, [&](int key) { keys << key; });
    auto* box = window->findChild<QLineEdit*>(qs(u8"编辑框1"));
    QTest::keyClick(box, Qt::Key_A);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(keys.size(), 2);
    // Keys other than Return are reported with a code that is not 13.
    QVERIFY(keys[0] != 13);
    QCOMPARE(keys[1], 13);
}

void MainWindowTest::theExtraSitesWindow() {
    ExtraSitesDialog dialog;
    QCOMPARE(dialog.windowTitle(), qs(u8"设置-其他网盘"));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    const QStringList lines = extraSitesInstruction().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(qs(u8"只需写入网址如 百度网盘的首页地址是：")));
    QCOMPARE(lines[1], qs(u8"支持多个网址 每个网址之间请用英文分号隔开“;”"));
    QVERIFY(lines[2].startsWith(qs(u8"如：")) && lines[2].contains(QLatin1Char(';')));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("按钮1"))->geometry(),
             QRect(303, 232, 72, 24));
    QCOMPARE(dialog.findChild<QPlainTextEdit*>(QStringLiteral("编辑框1"))->geometry(),
             QRect(6, 58, 368, 168));
    auto* instruction = dialog.findChild<QLabel*>(QStringLiteral("标签1"));
    QCOMPARE(instruction->geometry(), QRect(0, 8, 368, 48));
    // The label must lay out its wrapped instruction within its 48-pixel height at its 368-pixel
    // width.
    QVERIFY2(instruction->heightForWidth(368) <= 48, "the instruction is clipped");
    // Line breaks of the list are CR LF, both ways.
    const Text list = fromQString(QStringLiteral("a.com;\r\nb.com"));
    dialog.setHostListText(list);
    QCOMPARE(dialog.hostListText(), list);

    // Today's services in one step, from a button where the window had room.
    QCOMPARE(dialog.servicesButton()->geometry(), QRect(6, 232, 120, 24));
    // A session over fake controls, a fake desktop and a real opener are the least SiteSelection
    // needs here, so that wireServices can connect the services menu to the dialog.
    auto session = std::make_shared<SearchSession>(std::make_shared<testing::FakeControls>());
    testing::FakeDesktop desktop;
    QtExtraSitesOpener opener;
    SiteSelection handlers(session, desktop, opener, FilePath("/tmp"));
    wireServices(dialog, handlers);
    const QList<QAction*> services = dialog.servicesButton()->menu()->actions();
    QCOMPARE(services.size(), 10);
    QCOMPARE(services[2]->text(), qs(u8"夸克网盘  pan.quark.cn"));
    services[2]->trigger();
    // Triggering a service whose host is already listed leaves the list as it is.
    services[2]->trigger(); // once is enough
    services[1]->trigger();
    QCOMPARE(toQString(dialog.hostListText()),
             QStringLiteral("a.com;\r\nb.com;pan.quark.cn;www.alipan.com"));
}

void MainWindowTest::textsCrossToQtAndBack() {
    // The text mixes ASCII with a full-width space and a full-width semicolon, so conversion in
    // either direction must keep characters outside ASCII.
    const Text text = literal(u8"网盘 abc　；");
    QCOMPARE(toQString(text), qs(u8"网盘 abc　；"));
    QVERIFY(fromQString(toQString(text)) == text);
}

void MainWindowTest::labelsShowRemoteTextAsPlainText() {
    QtControls controls(window.get());
    const Text markup = Text("<b>2</b><img src=\"http://x/y.png\">");
    for (const ControlName label : {control::标签5, control::标签2, control::标签4}) {
        // Each label shows the markup as plain text, so the image is neither fetched nor drawn.
        // Reading the label back returns the markup unchanged.
        controls.setText(label, markup);
        auto* shown = qobject_cast<QLabel*>(window->control(label));
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        QCOMPARE(controls.text(label), markup);
    }
    controls.detach();
}

// A message that echoes an address or a title from a page shows it as it is, markup and all.
void MainWindowTest::messageBoxesShowRemoteTextAsPlainText() {
    const QString markup =
        QStringLiteral("<img src=\"http://x/y.png\"><a href=\"http://e/\">e</a>");
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    // The message box runs its own modal loop, which blocks showMessage. A zero timer queued
    // beforehand fires inside that loop, reads the box and accepts it so showMessage can return.
    // If no modal box is found, format stays AutoText and the comparison below fails.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        format = box->textFormat();
        shown = box->text();
        box->accept();
    });
    QtDesktopServices desktop;
    desktop.showMessage(literal(u8"只能打开网页地址：") + fromQString(markup), MessageButtons::ok);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, qs(u8"只能打开网页地址：") + markup);
}

void MainWindowTest::theKeywordBoxTakesAKeywordOfAnyLength() {
    QtControls controls(window.get());
    // A QLineEdit holds at most 32767 characters by default, so 100000 characters show whether the
    // box has been opened up for long keywords.
    const Text keyword(std::string(100000, 'k'));
    controls.setText(control::编辑框1, keyword);
    QCOMPARE(controls.text(control::编辑框1).size(), keyword.size());
    controls.detach();
}

void MainWindowTest::aHostListConfirmedUnchangedGoesBackByteForByte() {
    // The lists use LF, lone CR, CR LF, a trailing line break, and nothing but line breaks. Unless
    // the user edits one, each must come back exactly as it was given.
    const char* lists[] = {"a.com;b.com", "a.com;\nb.com", "a.com;\rb.com", "a.com;\r\nb.com\n",
                           "\n\r\r\n"};
    for (const char* bytes : lists) {
        ExtraSitesDialog dialog;
        dialog.setHostListText(Text(bytes));
        QCOMPARE(dialog.hostListText().bytes(), std::string(bytes));
    }
    // An edited list is written with CR LF between its lines.
    ExtraSitesDialog dialog;
    dialog.setHostListText(Text("a.com;\nb.com"));
    // Appending a line counts as an edit, so the whole list is then rewritten with CR LF,
    // including its original LF.
    dialog.hostListBox()->appendPlainText(QStringLiteral("c.com"));
    QCOMPARE(dialog.hostListText().bytes(), std::string("a.com;\r\nb.com\r\nc.com"));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    applyProgramLook(app);
    // The test object is created after the application, since widgets need a QApplication to
    // exist.
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
