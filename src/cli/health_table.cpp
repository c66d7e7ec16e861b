/*
 * Renders the channels' health as a tab-separated table: a header, then a line per channel with
 * its state at `now`, its last answer as a UTC minute, its recent row counts, its failures in a
 * row and its last failure, each missing value as "-".
 */
#include "cli/health_table.h"

#include <ctime>

namespace shareseek::cli {
namespace {

// A moment as UTC "YYYY-MM-DD HH:MM"; "-" for never.
std::string momentText(std::int64_t seconds) {
    // Zero or a negative count of seconds stands for never.
    if (seconds <= 0)
        return "-";
    const std::time_t moment = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&moment, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

std::string stateOf(const ChannelHealth& health, std::int64_t now) {
    if (!isDead(health, now))
        return "alive";
    return health.kept ? "dead,kept" : "dead";
}

} // namespace

std::string healthTableText(const std::vector<ChannelHealth>& table, std::int64_t now) {
    std::string text = "channel\tstate\tlast_answered\trecent_rows\tfailures\tlast_failure\n";
    for (const ChannelHealth& health : table) {
        std::string rows;
        for (const int n : health.recentRows)
            rows.append(rows.empty() ? "" : ",").append(std::to_string(n));
        text += health.channel + "\t" + stateOf(health, now) + "\t" +
                momentText(health.lastAnswered) + "\t" + (rows.empty() ? "-" : rows) + "\t" +
                std::to_string(health.failuresInARow) + "\t" +
                (health.lastFailure.empty() ? "-" : health.lastFailure) + "\n";
    }
    return text;
}

} // namespace shareseek::cli
