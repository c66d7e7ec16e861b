#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

// How often each client may start work that costs the engines something: at most `perMinute`
// in any minute. Clients gone quiet for a minute are forgotten, so the table stays small.
namespace shareseek::server {

class ClientRate {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    explicit ClientRate(int perMinute, Now now = Clock::now)
        : perMinute_(perMinute), now_(std::move(now)) {}

    // Counts one for `client`; false, and nothing counted, when it has had its share. Then
    // `retryAfter` says how long until it may ask again.
    bool take(const std::string& client, std::chrono::seconds* retryAfter = nullptr);

private:
    void forgetQuiet(Clock::time_point now);

    int perMinute_;
    Now now_;
    std::mutex mutex_;
    std::map<std::string, std::deque<Clock::time_point>> starts_;
    Clock::time_point lastSweep_{};
};

} // namespace shareseek::server
