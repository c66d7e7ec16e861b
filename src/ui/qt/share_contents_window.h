#pragma once

#include "checks/share_details.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace shareseek {

class MainWindow;

// "分享内容": what one row's share holds, as its service listed it when checked: its name,
// size, count and times at the top, then its files as a tree (a folder the service named is a
// node; what is inside it only where the list said), and buttons that copy the list as text and
// the share's address. Nothing is guessed: a size not said is left empty.
class ShareContentsWindow : public QWidget {
public:
    // `details` may be nothing: the window says that the share has told nothing yet.
    ShareContentsWindow(QWidget* parent, const QString& title, const QString& address,
                        std::shared_ptr<const ShareDetails> details);

    QTreeWidget* tree() const { return tree_; }
    QLabel* summary() const { return summary_; }
    QPushButton* copyListButton() const { return copyList_; }
    QPushButton* copyAddressButton() const { return copyAddress_; }

private:
    void fill(const ShareDetails& details);

    QString address_;
    QString listText_;
    QLabel* summary_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QPushButton* copyList_ = nullptr;
    QPushButton* copyAddress_ = nullptr;
};

// The list as the copy button gives it: the share's name, then one line a file, two spaces
// deeper for each folder it is in, a folder's name ending in "/", its size after a tab.
QString shareContentsText(const ShareDetails& details);

// Opens the window for the selected row of the list in view: from the popup menu's
// "分享内容…" and on a double click on 大小 or 文件 (which then opens no address).
class ShareContentsOpener : public QObject {
public:
    // `item` is the popup menu's "分享内容…".
    ShareContentsOpener(MainWindow& window, QAction* item);
    void openForSelection();
    // The window opened last, while it is open.
    ShareContentsWindow* opened() const { return opened_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& window_;
    QPointer<ShareContentsWindow> opened_;
};

} // namespace shareseek
