#pragma once

#include "files/file_path.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenuBar;
class QWidget;

namespace shareseek {

class DesktopServices;
struct SearchSession;

// "频道": 搜索频道 (checkable) and 编辑频道…, the channel list's window.
class ChannelMenu {
public:
    // Adds the menu at the bar's end, the source off.
    explicit ChannelMenu(QMenuBar& bar);

    QAction* searchChannelsAction() const { return search_; }
    QAction* editChannelsAction() const { return edit_; }

    // Reads the list from `channelFile` and whether channels are searched from the settings
    // file; from then on the session searches the listed channels while the source is on, and
    // each switch is kept in the file. The list's window opens over `parent`.
    void bind(std::shared_ptr<SearchSession> session, FilePath channelFile,
              const QString& settingsFile, DesktopServices& desktop, QWidget* parent);
    // Opens the channels window; true when the user confirmed a list.
    bool editChannels();

private:
    // What each search reads of the channels, as the menu says.
    void apply();

    QAction* search_ = nullptr;
    QAction* edit_ = nullptr;
    std::shared_ptr<SearchSession> session_;
    std::vector<std::string> channels_;
    FilePath channelFile_;
    DesktopServices* desktop_ = nullptr;
    QWidget* parent_ = nullptr;
};

} // namespace shareseek
