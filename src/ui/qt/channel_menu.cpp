/*
 * Wires the 频道 menu to a search session: its checkable item decides whether the session searches
 * the current list, and its edit item opens ChannelsDialog and saves what the user confirms. bind
 * has to come before either item is used, because apply and editChannels use the session, file,
 * desktop and parent it sets. channels_ holds the list, read from the file at bind and replaced on
 * each confirmed edit.
 */
#include "ui/qt/channel_menu.h"

#include "files/run_directory.h"
#include "files/whole_file.h"
#include "seams/desktop_services.h"
#include "search/search_session.h"
#include "text/codepage.h"
#include "ui/channel_list.h"
#include "ui/qt/channels_dialog.h"
#include "ui/qt/qt_text.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

namespace shareseek {

ChannelMenu::ChannelMenu(QMenuBar& bar) {
    QMenu* menu = bar.addMenu(qs(u8"频道"));
    search_ = menu->addAction(qs(u8"搜索频道"));
    search_->setCheckable(true);
    edit_ = menu->addAction(qs(u8"编辑频道…"));
}

void ChannelMenu::bind(std::shared_ptr<SearchSession> session, FilePath channelFile,
                       const QString& settingsFile, DesktopServices& desktop, QWidget* parent) {
    session_ = std::move(session);
    channelFile_ = std::move(channelFile);
    desktop_ = &desktop;
    parent_ = parent;
    channels_ = readChannelList(channelFile_);
    const QString key = QStringLiteral("channels/search");
    // Off when the settings hold no value; set before the toggled handler is connected, so reading
    // it writes nothing back.
    search_->setChecked(QSettings(settingsFile, QSettings::IniFormat).value(key, false).toBool());
    apply();
    // Each switch is written to the settings at once and the session updated with it.
    QObject::connect(search_, &QAction::toggled, parent, [this, key, settingsFile](bool on) {
        QSettings(settingsFile, QSettings::IniFormat).setValue(key, on);
        apply();
    });
    QObject::connect(edit_, &QAction::triggered, parent, [this] { editChannels(); });
}

void ChannelMenu::apply() {
    session_->searchedChannels.set(search_->isChecked() ? channels_ : std::vector<std::string>());
}

bool ChannelMenu::editChannels() {
    // Without a health store the dialog shows no records and the 保留 boxes are not saved.
    ChannelHealthStore* store = session_->channelHealth.get();
    ChannelsDialog dialog(channels_, store ? store->all() : std::vector<ChannelHealth>(),
                          secondsNow(), parent_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    channels_ = dialog.channels();
    if (store)
        for (const auto& [channel, kept] : dialog.keptChannels()) {
            const std::optional<ChannelHealth> known = store->of(channel);
            // Only boxes that differ from the store are written; a channel without a record counts
            // as not kept.
            if (kept != (known && known->kept))
                store->keep(channel, kept);
        }
    std::error_code ignored;
    // Failing to make the folder is ignored here: the write below then fails and says so.
    std::filesystem::create_directories(channelFile_.parent_path(), ignored);
    if (!writeWholeFile(channelFile_, channelListText(channels_)))
        desktop_->showMessage(literal(u8"保存失败！无法写入文件：") + pathForMessage(channelFile_));
    // The session takes the new list even when saving failed, so it is searched for the rest of
    // this run.
    apply();
    return true;
}

} // namespace shareseek
