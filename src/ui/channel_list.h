#pragma once

#include "files/file_path.h"

#include <string>
#include <vector>

// The channels the channel source reads: a list the user edits, one name a line, kept in the
// user's files; a starting list until the user saves one.
namespace shareseek {

// The starting list: channels that public share-search tools list.
const std::vector<std::string>& startingChannels();

std::string channelListText(const std::vector<std::string>& names);

// The user's list in `file`; the starting list while there is none.
std::vector<std::string> readChannelList(const FilePath& file);

} // namespace shareseek
