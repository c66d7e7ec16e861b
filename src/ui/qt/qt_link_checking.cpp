/*
 * Hands each check to a queue that works on its own threads and carries each verdict back to the
 * window's thread through an inbox, where the caller's callback runs.
 */
#include "ui/qt/qt_link_checking.h"

#include "ui/qt/window_inbox.h"

namespace shareseek {

QtLinkChecking::QtLinkChecking(std::shared_ptr<LinkChecker> checker, int perService)
    : inbox_(std::make_shared<WindowInbox>()),
      queue_(std::make_unique<CheckQueue>(std::move(checker), perService)) {}

QtLinkChecking::~QtLinkChecking() {
    // The queue goes before the inbox is closed; each callback holds its own share of the inbox,
    // so a verdict arriving late finds it closed.
    queue_.reset();
    inbox_->close();
}

void QtLinkChecking::check(const ShareLink& share, std::function<void(const CheckVerdict&)> done,
                           bool askAgain) {
    queue_->check(
        share,
        [inbox = inbox_, done = std::move(done)](const CheckVerdict& verdict) {
            inbox->hand([done, verdict] { done(verdict); });
        },
        askAgain);
}

void QtLinkChecking::dropWaiting() {
    queue_->dropWaiting();
}

} // namespace shareseek
