/*
 * Shows what one share holds: a summary label of name, counts and times, a tree of its listed
 * files and folders, and buttons that copy a plain-text list or the address. shareContentsText
 * builds that text list, and fill builds the tree by splitting each file name on '/' and reusing
 * folder nodes by path. ShareContentsOpener opens the window for the selected row of whichever
 * list is shown. It does so from a menu action or from a left double click on the 大小 or 文件 column,
 * which it consumes.
 */
#include "ui/qt/share_contents_window.h"

#include "seams/control_names.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/ranked_rows.h"
#include "ui/qt/result_model.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace shareseek {

using namespace control;

namespace {

QString sizeText(const std::optional<std::int64_t>& bytes) {
    return bytes ? fromUtf8(sizeWords(*bytes)) : QString();
}

QString timeText(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A name's parts: a service that lists inner files names them by their path.
QStringList partsOf(const SharedFile& file) {
    // "a/b/c.txt" gives a, b and c.txt; a name with no non-empty part falls back to the whole name
    // as its only part.
    QStringList parts = fromUtf8(file.name).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        parts << fromUtf8(file.name);
    return parts;
}

} // namespace

QString shareContentsText(const ShareDetails& details) {
    QString text = fromUtf8(details.name);
    for (const SharedFile& file : details.files) {
        const QStringList parts = partsOf(file);
        // The newline is added only after some text, so an empty share name leaves no blank first
        // line.
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        // Only the leaf is written, indented by depth: "a/b/c.txt" becomes four spaces then c.txt,
        // followed by a tab and its size when known.
        text += QString(2 * (parts.size() - 1), QLatin1Char(' ')) + parts.last();
        if (file.folder)
            text += QLatin1Char('/');
        if (file.size)
            text += QLatin1Char('\t') + sizeText(file.size);
    }
    return text;
}

ShareContentsWindow::ShareContentsWindow(QWidget* parent, const QString& title,
                                         const QString& address,
                                         std::shared_ptr<const ShareDetails> details)
    : QWidget(parent, Qt::Window), address_(address) {
    setObjectName(QStringLiteral("分享内容"));
    // Deleting on close also clears the opener's guarded pointer to this window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(qs(u8"分享内容 - ") + title);
    summary_ = new QLabel(this);
    summary_->setTextFormat(Qt::PlainText); // names come from the network: never markup
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tree_ = new QTreeWidget(this);
    tree_->setHeaderLabels({qs(u8"名称"), qs(u8"大小")});
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    copyList_ = new QPushButton(qs(u8"复制列表"), this);
    copyAddress_ = new QPushButton(qs(u8"复制地址"), this);
    copyAddress_->setEnabled(!address.isEmpty());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copyList_);
    buttons->addWidget(copyAddress_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(summary_);
    layout->addWidget(tree_);
    layout->addLayout(buttons);
    connect(copyList_, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(listText_); });
    connect(copyAddress_, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(address_); });
    if (details)
        fill(*details);
    else
        summary_->setText(qs(u8"这个分享还没有检查，或者网盘没有说它的内容。"));
    // This is checked after fill, the only place listText_ is set; with no details the button
    // stays disabled.
    copyList_->setEnabled(!listText_.isEmpty());
    resize(460, 380);
}

void ShareContentsWindow::fill(const ShareDetails& details) {
    QStringList lines;
    if (!details.name.empty())
        lines << qs(u8"分享名：") + fromUtf8(details.name);
    QStringList counts;
    if (details.size)
        counts << qs(u8"大小：") + sizeText(details.size);
    if (details.fileCount)
        counts << qs(u8"文件：") + QString::number(*details.fileCount);
    // A file count above the listed files, say 120 against 100, adds 列出了前 100 个.
    if (details.fileCount && *details.fileCount > static_cast<std::int64_t>(details.files.size()))
        counts << qs(u8"列出了前 ") + QString::number(details.files.size()) + qs(u8" 个");
    if (!counts.isEmpty())
        lines << counts.join(qs(u8"　"));
    QStringList times;
    if (details.sharedAt)
        times << qs(u8"分享于：") + timeText(*details.sharedAt);
    if (details.expiresAt)
        times << qs(u8"到期：") + timeText(*details.expiresAt);
    if (!times.isEmpty())
        lines << times.join(qs(u8"　"));
    if (details.files.empty())
        lines << qs(u8"网盘没有列出文件。");
    summary_->setText(lines.join(QLatin1Char('\n')));

    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    // The folder node of each path seen, so that a folder and the files in it meet.
    std::map<QString, QTreeWidgetItem*> folders;
    for (const SharedFile& file : details.files) {
        const QStringList parts = partsOf(file);
        QTreeWidgetItem* parent = nullptr;
        QString path;
        // Walks the folder parts of the path: all but the last for a file, every part for a folder
        // entry. So "a/b/c.txt" creates or reuses /a and /a/b and then puts c.txt under /a/b.
        for (qsizetype at = 0; at + 1 < parts.size() || (file.folder && at < parts.size()); ++at) {
            path += QLatin1Char('/') + parts[at];
            // Looking up a new path inserts a null slot, which the next lines fill with a node.
            QTreeWidgetItem*& folder = folders[path];
            if (!folder) {
                folder = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
                folder->setText(0, parts[at]);
                folder->setIcon(0, folderIcon);
            }
            parent = folder;
        }
        if (file.folder) {
            // A folder entry always has at least one part, so parent is its own node here and
            // takes its size.
            parent->setText(1, sizeText(file.size));
            continue;
        }
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, parts.last());
        item->setIcon(0, fileIcon);
        item->setText(1, sizeText(file.size));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // A folder with nothing under it was named by the service without its contents being listed.
    for (const auto& [path, folder] : folders)
        if (folder->childCount() == 0)
            folder->setToolTip(0, qs(u8"文件夹里的文件网盘没有列出"));
    tree_->expandAll();
    listText_ = shareContentsText(details);
}

ShareContentsOpener::ShareContentsOpener(MainWindow& window, QAction* item)
    : QObject(&window), window_(window) {
    connect(item, &QAction::triggered, this, &ShareContentsOpener::openForSelection);
    // After the window's own: a double click on 大小 or 文件 opens this window, not the address.
    for (const ControlName list : {超级列表框1, 超级列表框2})
        window_.list(list)->viewport()->installEventFilter(this);
}

void ShareContentsOpener::openForSelection() {
    // The second list counts as in view only when the first is hidden.
    const ControlName list = window_.list(超级列表框1)->isHidden() ? 超级列表框2 : 超级列表框1;
    const QTableView& view = *window_.list(list);
    const ResultModel& rows = *window_.model(list);
    const QModelIndexList selected =
        view.selectionModel() ? view.selectionModel()->selectedRows() : QModelIndexList();
    // The selected view row is mapped back to the list's own row, since 排序 can show rows in
    // another order.
    const int row = selected.isEmpty() ? -1 : listRowOf(view, selected.first().row());
    if (row < 0)
        return;
    QString address = rows.cell(row, column::真实地址);
    // The real address is preferred; the listed one is used only when no real address was found.
    if (address.isEmpty())
        address = rows.cell(row, column::地址);
    // Each call opens a new window. Earlier ones stay open as children of the main window, and
    // opened_ tracks only the newest.
    opened_ =
        new ShareContentsWindow(&window_, rows.cell(row, column::名称), address, rows.details(row));
    opened_->show();
}

bool ShareContentsOpener::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    const auto* click = static_cast<QMouseEvent*>(event);
    for (const ControlName list : {超级列表框1, 超级列表框2}) {
        const QTableView& view = *window_.list(list);
        if (watched != view.viewport() || click->button() != Qt::LeftButton)
            continue;
        const int column = view.columnAt(click->position().toPoint().x());
        if (column != column::大小 && column != column::文件)
            continue;
        // The press before it has selected the row under the pointer.
        openForSelection();
        // The event is consumed, so the viewport never receives this double click.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace shareseek
