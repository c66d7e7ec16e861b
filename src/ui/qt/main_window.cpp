/*
 * Builds the main window's fixed-position controls, its two result lists, its menus and its
 * helpers, and hands them to the rest of the program by control name. Every control goes through
 * place, which records the widget in controls_ and its starting geometry in defaultPlaces_. layOut
 * uses those places to stretch the lists and shift the filter row when the client area is resized.
 * Construction order matters: ColumnChooser needs both lists, and ShareContentsOpener needs the
 * popup built in buildMenus. The event filter also turns key presses in the keyword box into
 * keywordKeyPressed, and left double clicks on the full list into fullListDoubleClicked.
 */
#include "ui/qt/main_window.h"

#include "search/site_catalogue.h"
#include "ui/qt/artwork.h"
#include "ui/qt/channel_menu.h"
#include "ui/qt/check_menu.h"
#include "ui/qt/column_chooser.h"
#include "ui/qt/engine_menu.h"
#include "ui/qt/list_popup_menu.h"
#include "ui/qt/look.h"
#include "ui/qt/network_menu.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/ranked_rows.h"
#include "ui/qt/result_list_view.h"
#include "ui/qt/result_model.h"
#include "ui/qt/service_menu.h"
#include "ui/qt/share_contents_window.h"
#include "ui/qt/share_filters.h"
#include "ui/qt/sort_menu.h"
#include "ui/qt/window_thread.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <limits>
#include <type_traits>

namespace shareseek {

using namespace control;

namespace {

// Where the 22 site check boxes stand, row by row.
struct SiteBoxPlace {
    ControlName name;
    QRect geometry;
};
// Each box's name ties it to its site in the catalogue, which supplies the caption.
const SiteBoxPlace siteBoxPlaces[] = {
    {u8"选择框_百度", {36, 60, 72, 16}},    {u8"选择框_华为", {152, 61, 72, 16}},
    {u8"选择框_迅雷", {248, 61, 72, 16}},   {u8"选择框_旋风", {352, 61, 64, 16}},
    {u8"选择框_360", {455, 61, 72, 16}},    {u8"选择框_千易", {551, 61, 72, 16}},
    {u8"选择框_盛大", {36, 94, 72, 16}},    {u8"选择框_爱问", {152, 95, 72, 16}},
    {u8"选择框_CSDN", {248, 95, 48, 16}},   {u8"选择框_金山", {352, 95, 80, 16}},
    {u8"选择框_千脑", {455, 95, 72, 16}},   {u8"选择框_城通", {551, 94, 72, 16}},
    {u8"选择框_400", {36, 128, 88, 16}},    {u8"选择框_纳米", {152, 129, 72, 16}},
    {u8"选择框_迅载", {248, 129, 72, 16}},  {u8"选择框_GXP", {352, 129, 64, 16}},
    {u8"选择框_good", {455, 129, 72, 16}},  {u8"选择框_115", {551, 128, 72, 16}},
    {u8"选择框_一木禾", {36, 164, 80, 16}}, {u8"选择框_126", {152, 165, 88, 16}},
    {u8"选择框_163", {248, 165, 72, 16}},   {u8"选择框_vdisk", {352, 165, 80, 16}},
};

// Empty when no catalogue site names the box.
QString siteCaption(ControlName box) {
    for (const Site& site : siteCatalogue())
        if (site.checkBox == box)
            return qs(site.caption);
    return {};
}

} // namespace

QString mainWindowCaption(std::string_view forumHost) {
    return qs(u8"百度、360、旋风、华为等全部网盘资源搜索灵匣V10.19版 ") +
           QString::fromLatin1(forumHost.data(), static_cast<qsizetype>(forumHost.size())) +
           qs(u8"免费提供");
}

// Registers the widget under its name and keeps its starting geometry for layOut. Returns the same
// typed pointer for further setup.
template <class W> W* MainWindow::place(W* widget, ControlName name, QRect geometry) {
    widget->setObjectName(qs(name));
    widget->setGeometry(geometry);
    defaultPlaces_[name] = geometry;
    // A label may show text from the network (the forum's version number): never markup.
    if constexpr (std::is_base_of_v<QLabel, W>)
        widget->setTextFormat(Qt::PlainText);
    controls_[name] = widget;
    return widget;
}

MainWindow::MainWindow(const QString& caption) {
    dressGrowingWindow(*this, caption);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The controls sit at fixed coordinates, and layOut measures growth against clientSize.
    client->setMinimumSize(clientSize);
    // Boxes as narrow as "CSDN" need the indicator close to the caption.
    client->setStyleSheet(QStringLiteral("QCheckBox { spacing: 3px; }"));
    setCentralWidget(client);
    buildTopRow(client);
    buildSites(client);
    buildFilter(client);
    buildList(client, 超级列表框1);
    // Both lists share one place; the second starts hidden.
    buildList(client, 超级列表框2)->hide();
    // Needs both lists already built, since it drives their headers.
    columns_ = new ColumnChooser(*list(超级列表框1), *list(超级列表框2), this);
    filters_ = new ShareFilters(*this, *client);
    client->installEventFilter(this); // for its size, once every control stands
    buildMenus();
    // Needs popup_, which buildMenus creates just before.
    contents_ = new ShareContentsOpener(*this, popup_->shareContentsAction());
    // The default size is the least: every control has its room.
    setMinimumSize(sizeHint());
    resize(sizeHint());
    centreOnScreen(*this);
}

void MainWindow::layOut() {
    // Extra room goes to the lists, right and down; the filter above them keeps to their
    // right edge; every other control keeps its place.
    const QSize extra = centralWidget()->size() - clientSize;
    // Clamped at zero, so a client area smaller than clientSize never shrinks a control.
    const int right = std::max(0, extra.width());
    const int down = std::max(0, extra.height());
    for (const ControlName name : {超级列表框1, 超级列表框2})
        control(name)->setGeometry(defaultPlaces_[name].adjusted(0, 0, right, down));
    for (const ControlName name : {标签2, 标签3, 编辑框2, 超级按钮1})
        control(name)->setGeometry(defaultPlaces_[name].translated(right, 0));
}

void MainWindow::buildTopRow(QWidget* client) {
    place(new QLabel(qs(u8"请输入关键字："), client), 标签1, {17, 5, 80, 24});
    keywordBox_ = place(new QLineEdit(client), 编辑框1, {113, 3, 303, 24});
    // The line edit's default limit would cut long keywords short.
    keywordBox_->setMaxLength(std::numeric_limits<int>::max()); // keywords of any length
    // Key presses reach eventFilter, which reports them as keywordKeyPressed.
    keywordBox_->installEventFilter(this);
    searchButton_ = place(new QPushButton(qs(u8"给我搜"), client), 按钮1, {431, 1, 80, 28});
    randomButton_ = place(new QPushButton(qs(u8"随便搜搜"), client), 按钮2, {521, 1, 80, 28});
    for (QPushButton* button : {searchButton_, randomButton_})
        button->setAutoDefault(false);
    place(new QLabel(QStringLiteral("1"), client), 标签4, {656, 8, 24, 24});
    place(new QLabel(qs(u8"选择一个下面的网盘，然后输入关键字，点击给我搜按钮"), client), 标签6,
          {8, 32, 328, 16});
}

void MainWindow::buildSites(QWidget* client) {
    auto* group = place(new QGroupBox(client), 分组框1, {13, 45, 667, 156});
    // These two are children of the group, so their coordinates are relative to it. The site boxes
    // below are children of the client area and only stand over the group.
    place(new QLabel(group), 标签5, {635, 24, 32, 24});
    place(new QCheckBox(qs(u8"其他"), group), 选择框1, {435, 125, 72, 16});
    for (const SiteBoxPlace& box : siteBoxPlaces)
        place(new QCheckBox(siteCaption(box.name), client), box.name, box.geometry);
    place(new QCheckBox(qs(u8"【选择全部网盘】"), client), 选择框_全部, {543, 165, 129, 19});
}

void MainWindow::buildFilter(QWidget* client) {
    auto* count = place(new QLabel(client), 标签2, {286, 200, 106, 16});
    QPalette blue = count->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    count->setPalette(blue);

    auto* label = place(new QLabel(qs(u8"结果搜索："), client), 标签3, {475, 200, 52, 16});
    // Tried in order, so the later families stand in where the first is not installed.
    QFont kai(QStringLiteral("楷体_GB2312"));
    kai.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("AR PL UKai CN"),
                     QStringLiteral("AR PL UKai TW"), QStringLiteral("AR PL UKai")});
    kai.setPixelSize(12);
    kai.setWeight(QFont::Normal);
    // Five full-width characters of 12 pixels need 60; narrowed a little they fit the 52 of
    // the box at the same height.
    kai.setStretch(86);
    label->setFont(kai);

    filterBox_ = place(new QLineEdit(client), 编辑框2, {531, 201, 128, 16});
    // A 1-pixel border and no padding keep the text readable in the box's 16-pixel height.
    filterBox_->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid #7a7a7a; padding: 0px; }"));
    filterButton_ = place(new QToolButton(client), 超级按钮1, {659, 201, 20, 16});
    QIcon magnifier;
    magnifier.addPixmap(artwork::magnifier(false), QIcon::Normal);
    magnifier.addPixmap(artwork::magnifier(true), QIcon::Active); // while the pointer is over it
    filterButton_->setIcon(magnifier);
    filterButton_->setIconSize({20, 16});
    filterButton_->setAutoRaise(true);
}

QTableView* MainWindow::buildList(QWidget* client, ControlName name) {
    auto* view = place(new QTableView(client), name, {8, 224, 673, 282});
    // The model is kept by name for model() and repaintRow.
    models_[name] = dressResultList(*view);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &MainWindow::listRightClicked);
    // Double clicks land on the viewport, not on the view, so the filter is installed there.
    view->viewport()->installEventFilter(this);
    return view;
}

void MainWindow::buildMenus() {
    QMenu* update = menuBar()->addMenu(qs(u8"更新版本"));
    checkUpdate_ = update->addAction(qs(u8"点击更新"));
    searchStatus_ = menuBar()->addAction(qs(u8"搜索状态"));
    engines_ = std::make_unique<EngineMenu>(*menuBar());
    channels_ = std::make_unique<ChannelMenu>(*menuBar());
    checks_ = std::make_unique<CheckMenu>(*menuBar());
    network_ = std::make_unique<NetworkMenu>(*menuBar());
    sort_ = std::make_unique<SortMenu>(*menuBar());
    // Last, so that the menus before it stay where they were.
    services_ = std::make_unique<ServiceMenu>(*menuBar());
    // The progress label lives in the check menu but is registered so that control() finds it by
    // name.
    controls_[标签_检查] = checks_->progressLabel();
    popup_ = std::make_unique<ListPopupMenu>(*this, checks_->checkLinkAction(),
                                             checks_->checkAllLinksAction());
}

// Defined here, where the types held by the unique_ptr members are complete.
MainWindow::~MainWindow() = default;

// clang-format off
QMenu* MainWindow::popupMenu() const { return popup_->menu(); }
// Each accessor forwards to the menu object that owns the action.
QAction* MainWindow::openAddressAction() const { return popup_->openAddressAction(); }
QAction* MainWindow::copyAddressAction() const { return popup_->copyAddressAction(); }
QAction* MainWindow::copyTitleAction() const { return popup_->copyTitleAction(); }
QAction* MainWindow::exportAllAction() const { return popup_->exportAllAction(); }
QAction* MainWindow::copyLinkAndCodeAction() const { return popup_->copyLinkAndCodeAction(); }
QAction* MainWindow::openSharePageAction() const { return popup_->openSharePageAction(); }
QAction* MainWindow::exportCsvAction() const { return popup_->exportCsvAction(); }
QAction* MainWindow::exportJsonAction() const { return popup_->exportJsonAction(); }
QAction* MainWindow::checkLinkAction() const { return checks_->checkLinkAction(); }
QAction* MainWindow::checkAllLinksAction() const { return checks_->checkAllLinksAction(); }
QAction* MainWindow::automaticChecksAction() const { return checks_->automaticChecksAction(); }
QAction* MainWindow::aliveOnlyAction() const { return checks_->aliveOnlyAction(); }
QAction* MainWindow::shareContentsAction() const { return popup_->shareContentsAction(); }
QMenu* MainWindow::enginesMenu() const { return engines_->menu(); }
QAction* MainWindow::engineAction(std::string_view name) const { return engines_->engineAction(name); }
QAction* MainWindow::fallBackAction() const { return engines_->fallBackAction(); }
QAction* MainWindow::searchChannelsAction() const { return channels_->searchChannelsAction(); }
QAction* MainWindow::editChannelsAction() const { return channels_->editChannelsAction(); }
QAction* MainWindow::networkSettingsAction() const { return network_->networkSettingsAction(); }
// clang-format on

QWidget* MainWindow::control(ControlName name) const {
    // Asserts that the call comes from the window thread.
    SHARESEEK_ON_WINDOW_THREAD();
    const auto found = controls_.find(name);
    // Returns nullptr for a name no control was registered under.
    return found == controls_.end() ? nullptr : found->second;
}

QTableView* MainWindow::list(ControlName name) const {
    SHARESEEK_ON_WINDOW_THREAD();
    // Returns nullptr when the name is unknown or the control is not a table view.
    return qobject_cast<QTableView*>(control(name));
}

ResultModel* MainWindow::model(ControlName name) const {
    SHARESEEK_ON_WINDOW_THREAD();
    const auto found = models_.find(name);
    return found == models_.end() ? nullptr : found->second;
}

QCheckBox* MainWindow::checkBox(ControlName name) const {
    SHARESEEK_ON_WINDOW_THREAD();
    return qobject_cast<QCheckBox*>(control(name));
}

void MainWindow::showPopupMenu() {
    SHARESEEK_ON_WINDOW_THREAD();
    // Opens just below and right of the pointer.
    popup_->menu()->popup(QCursor::pos() + QPoint(3, 3));
}

void MainWindow::repaintRow(ControlName name, int row) {
    SHARESEEK_ON_WINDOW_THREAD();
    QTableView* view = list(name);
    ResultModel* rows = model(name);
    // Unknown lists and out-of-range rows are ignored.
    if (!view || !rows || row < 0 || row >= rows->rows())
        return;
    // A row below the last one in view changes nothing visible: the view hears of it with
    // the next batch. One in view is told of now, and only its cells are painted.
    const int rowHeight = view->verticalHeader()->defaultSectionSize();
    // An estimate: the first row in view plus as many rows as fit the viewport, plus one. For
    // example, with the first row 10, a viewport 200 high and rows 20 high, this gives 10 + 10 + 1
    // = 21, so row 30 is skipped.
    const int lastInView = view->rowAt(0) + view->viewport()->height() / rowHeight + 1;
    // A hidden view is skipped. While the model's count is still 0, a row below the view is
    // published anyway, so the first rows reach the view.
    if (!view->isVisible() || (rows->rowCount() > 0 && row > lastInView))
        return;
    rows->publish();
    // The union of the rects of cell columns 0 and 2, mapped through shownIndexOf to the view's
    // own model.
    const QRect cells = view->visualRect(shownIndexOf(*view, rows->index(row, 0))) |
                        view->visualRect(shownIndexOf(*view, rows->index(row, 2)));
    // Painted with the window's next frame: rows that arrive together are painted together.
    const QRect visible = cells & view->viewport()->rect();
    if (!visible.isEmpty())
        view->viewport()->update(visible);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        layOut();
    if (watched == keywordBox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter are both reported as 13; any other key as its Qt key code. The event is
        // not consumed, so the box still receives it.
        emit keywordKeyPressed(key == Qt::Key_Return || key == Qt::Key_Enter ? 13 : key);
    } else if (event->type() == QEvent::MouseButtonDblClick && list(超级列表框1) &&
               watched == list(超级列表框1)->viewport() &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The press before it has selected the row under the pointer; let the view see the
        // double click first, then open.
        QMetaObject::invokeMethod(this, &MainWindow::fullListDoubleClicked, Qt::QueuedConnection);
    }
    // No event is consumed here; each one goes on to the base filter.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Emitted before the base class handles the close event.
    emit closing();
    QMainWindow::closeEvent(event);
}

} // namespace shareseek
