#pragma once

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>

namespace shareseek::bench {

// Runs the event loop until `done`, ticking at every turn; returns the longest time between two
// ticks: the longest frame the user could have seen. A local loop: quitting the application
// would close the window too.
inline std::chrono::steady_clock::duration longestFrameUntil(const std::function<bool()>& done) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    Clock::duration longest{};
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
        if (done())
            loop.quit();
    });
    tick.start(0);
    loop.exec();
    return longest;
}

} // namespace shareseek::bench
