#pragma once

#include "checks/verdict.h"
#include "shares/share_link.h"

#include <functional>

// Checking a row's share for the window: the request runs away from the window's thread (it
// waits for its service's pace), and the verdict comes back on the window's thread.
namespace shareseek {

class LinkChecking {
public:
    virtual ~LinkChecking() = default;
    // Checks `share` and calls `done` with the verdict on the window's thread; never, when the
    // check is dropped or the window is gone first. With `askAgain` the service is asked even
    // when a remembered verdict still holds.
    virtual void check(const ShareLink& share, std::function<void(const CheckVerdict&)> done,
                       bool askAgain) = 0;
    // Drops every check not yet answered (a new search).
    virtual void dropWaiting() = 0;
};

} // namespace shareseek
