/*
 * Runs each resolution on a detached thread and hands its answer to the window's thread through an
 * inbox.
 */
#include "ui/qt/qt_redirect_resolving.h"

#include "ui/qt/window_inbox.h"

#include <thread>

namespace shareseek {

QtRedirectResolving::QtRedirectResolving(std::shared_ptr<RedirectResolver> resolver)
    : resolver_(std::move(resolver)), inbox_(std::make_shared<WindowInbox>()) {}

QtRedirectResolving::~QtRedirectResolving() {
    inbox_->close();
}

void QtRedirectResolving::resolve(const std::string& address,
                                  std::function<void(const Resolution&)> done) {
    // The thread holds its own shares of the resolver and the inbox and a copy of the address, so
    // it may outlive this object; once the inbox is closed, the answer is dropped.
    std::thread([resolver = resolver_, inbox = inbox_, address, done = std::move(done)] {
        const Resolution answer = resolver->resolve(address);
        inbox->hand([done, answer] { done(answer); });
    }).detach();
}

} // namespace shareseek
