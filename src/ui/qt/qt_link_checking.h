#pragma once

#include "checks/check_queue.h"
#include "ui/link_checking.h"

#include <memory>

namespace shareseek {

class WindowInbox;

// Checks through a queue (each service at its own pace, on threads of its own); each verdict
// reaches the window's thread through an inbox (window_inbox.h). Once this object is gone,
// verdicts are dropped.
class QtLinkChecking : public LinkChecking {
public:
    QtLinkChecking(std::shared_ptr<LinkChecker> checker, int perService);
    ~QtLinkChecking() override;
    void check(const ShareLink& share, std::function<void(const CheckVerdict&)> done,
               bool askAgain) override;
    void dropWaiting() override;

private:
    std::shared_ptr<WindowInbox> inbox_;
    std::unique_ptr<CheckQueue> queue_;
};

} // namespace shareseek
