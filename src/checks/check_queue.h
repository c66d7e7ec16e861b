#pragma once

#include "checks/link_checker.h"

#include <functional>
#include <memory>

// Checks waiting their turn: each service's links in the order they were asked for, at most as
// many at once as its pace lets in, on threads of their own, so that one slow service never
// holds another's links up. A verdict is handed to the caller's callback on the thread that
// checked it. Dropping the waiting links (a new search) or ending the queue never waits for a
// request under way; its verdict is then dropped.
namespace shareseek {

class CheckQueue {
public:
    using Done = std::function<void(const CheckVerdict&)>;

    CheckQueue(std::shared_ptr<LinkChecker> checker, int perService);
    ~CheckQueue();
    CheckQueue(const CheckQueue&) = delete;
    CheckQueue& operator=(const CheckQueue&) = delete;

    // `done` runs under the queue's lock: it must hand the verdict on, never call the queue.
    // With `askAgain` the service is asked even when a verdict still holds.
    void check(const ShareLink& share, Done done, bool askAgain = false);
    // Forgets every link not yet checked, and the verdicts still to come of those under way.
    void dropWaiting();
    // Links asked for whose verdict has not been handed out yet.
    int pending() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace shareseek
