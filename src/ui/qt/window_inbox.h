#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// Answers from other threads for the window's thread, under our own mutex: the window's thread
// is only woken by a slot's name, so that nothing of ours crosses through Qt's queue. Each
// wake-up carries answers out for a slice at most and leaves the rest to the next, so that a
// thousand answers at once never make one long frame. Once closed, answers are dropped.
namespace shareseek {

class WindowInbox;

// Lives on the window's thread; carries the inbox's answers out there, when woken.
class InboxReceiver : public QObject {
    Q_OBJECT
public:
    explicit InboxReceiver(WindowInbox& inbox) : inbox_(inbox) {}
    Q_INVOKABLE void takeAnswers();

private:
    WindowInbox& inbox_;
};

class WindowInbox {
public:
    // Made on the window's thread.
    WindowInbox();
    // From any thread: queues `answer` and wakes the window's thread, unless it is closed.
    void hand(std::function<void()> answer);
    // On the window's thread: carries out the answers waiting, for a slice at most.
    void takeAnswers();
    // On the window's thread: no answer is carried out any more.
    void close();

    static constexpr int sliceMs = 8;

private:
    // Under the mutex: asks for a wake-up unless one is asked already.
    void wake();

    std::mutex mutex_;
    InboxReceiver* receiver_;
    std::deque<std::function<void()>> answers_;
    bool wakeAsked_ = false;
};

} // namespace shareseek
