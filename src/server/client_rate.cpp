/*
 * Keeps a sliding one-minute window of start times for each client under one lock, pruning that
 * client on each take and dropping quiet clients at most once a minute.
 */
#include "server/client_rate.h"

namespace shareseek::server {

using namespace std::chrono_literals;

bool ClientRate::take(const std::string& client, std::chrono::seconds* retryAfter) {
    const Clock::time_point now = now_();
    std::lock_guard lock(mutex_);
    forgetQuiet(now);
    std::deque<Clock::time_point>& starts = starts_[client];
    // A start exactly one minute old has already left the window.
    while (!starts.empty() && starts.front() <= now - 1min)
        starts.pop_front();
    if (static_cast<int>(starts.size()) >= perMinute_) {
        if (retryAfter)
            *retryAfter = std::chrono::ceil<std::chrono::seconds>(starts.front() + 1min - now);
        return false;
    }
    starts.push_back(now);
    return true;
}

void ClientRate::forgetQuiet(Clock::time_point now) {
    // The sweep runs at most once a minute, so most takes skip the full scan of the map.
    if (now - lastSweep_ < 1min)
        return;
    lastSweep_ = now;
    std::erase_if(starts_, [&](const auto& client) {
        // A client is dropped when its newest start is a minute old or more, since its window
        // would be empty anyway.
        return client.second.empty() || client.second.back() <= now - 1min;
    });
}

} // namespace shareseek::server
