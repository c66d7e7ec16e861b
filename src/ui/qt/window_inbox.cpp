#include "ui/qt/window_inbox.h"

#include "ui/qt/window_thread.h"

#include <chrono>

namespace shareseek {

void InboxReceiver::takeAnswers() {
    inbox_.takeAnswers();
}

WindowInbox::WindowInbox() : receiver_(new InboxReceiver(*this)) {}

void WindowInbox::hand(std::function<void()> answer) {
    std::lock_guard lock(mutex_);
    if (!receiver_)
        return;
    answers_.push_back(std::move(answer));
    wake();
}

void WindowInbox::wake() {
    if (wakeAsked_)
        return;
    wakeAsked_ = true;
    // While we hold the mutex the receiver cannot be deleted; a wake-up still queued when it
    // is, is dropped with it.
    QMetaObject::invokeMethod(receiver_, "takeAnswers", Qt::QueuedConnection);
}

void WindowInbox::takeAnswers() {
    SHARESEEK_ON_WINDOW_THREAD();
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(sliceMs);
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard lock(mutex_);
            if (!receiver_ || answers_.empty()) {
                wakeAsked_ = false;
                return;
            }
            if (Clock::now() >= end) {
                // The rest after the window has painted and taken input.
                wakeAsked_ = false;
                wake();
                return;
            }
            next = std::move(answers_.front());
            answers_.pop_front();
        }
        next();
    }
}

void WindowInbox::close() {
    std::lock_guard lock(mutex_);
    delete receiver_;
    receiver_ = nullptr;
    answers_.clear();
}

} // namespace shareseek
