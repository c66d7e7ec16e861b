#pragma once

#include "search/channel_health.h"

#include <QDialog>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace shareseek {

class ChannelHealthView;

// The "频道" window: the channels the channel source reads, one name a line; under it how each
// has done, dead ones marked, with 移除失效频道 to drop them at once; 确定 and 取消.
class ChannelsDialog : public QDialog {
public:
    ChannelsDialog(const std::vector<std::string>& channels,
                   const std::vector<ChannelHealth>& health = {}, std::int64_t now = 0,
                   QWidget* parent = nullptr);
    // The names in the box (lines that are no channel's name left out).
    std::vector<std::string> channels() const;
    // Whether each channel of the table is kept searched even when dead.
    std::map<std::string, bool> keptChannels() const;
    QPlainTextEdit* listBox() const { return list_; }
    ChannelHealthView* healthView() const { return health_; }
    QPushButton* dropDeadButton() const { return dropDead_; }

private:
    // Takes the dead channels that are not kept out of the list and the table.
    void dropDeadChannels();

    QPlainTextEdit* list_;
    ChannelHealthView* health_;
    QPushButton* dropDead_;
};

} // namespace shareseek
