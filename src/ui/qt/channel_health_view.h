#pragma once

#include "search/channel_health.h"

#include <QTableWidget>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace shareseek {

// The 频道 window's table: one row a listed channel with how it has done (when it last
// answered, rows of its last searches, failures one after another, the last failure), dead
// ones marked, sortable by any column; the last column's box keeps a channel searched even
// when dead.
class ChannelHealthView : public QTableWidget {
public:
    enum Column { name, state, lastAnswered, recentRows, failures, lastFailure, kept, count };

    ChannelHealthView(const std::vector<std::string>& channels,
                      const std::vector<ChannelHealth>& health, std::int64_t now,
                      QWidget* parent = nullptr);

    // Every listed channel's box, as the user left it.
    std::map<std::string, bool> keptChannels() const;
    // The channels dead and not kept, as the boxes say now.
    std::vector<std::string> droppable() const;
    // Takes out the rows of `channels`.
    void removeChannels(const std::vector<std::string>& channels);

private:
    std::map<std::string, bool> dead_;
};

} // namespace shareseek
