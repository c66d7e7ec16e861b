#pragma once

#include "search/channel_health.h"

#include <cstdint>
#include <string>
#include <vector>

// The channels' health as --channels-health prints it: one line a channel, tab-separated,
// under a header line.
namespace shareseek::cli {

std::string healthTableText(const std::vector<ChannelHealth>& table, std::int64_t now);

} // namespace shareseek::cli
