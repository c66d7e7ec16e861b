#include "ui/qt/qt_redirect_resolving.h"

#include <QObject>

#include <deque>
#include <mutex>
#include <thread>

namespace shareseek {

// Lives on the window's thread; carries out the answers handed in, when woken there.
class ResolvedReceiver : public QObject {
    Q_OBJECT
public:
    explicit ResolvedReceiver(ResolvedInbox& inbox) : inbox_(inbox) {}
    Q_INVOKABLE void takeAnswers();

private:
    ResolvedInbox& inbox_;
};

// Answers waiting for the window's thread, under our own mutex.
class ResolvedInbox {
public:
    ResolvedInbox() : receiver_(new ResolvedReceiver(*this)) {}

    // From any thread: queues `answer` and wakes the window's thread, unless it is closed.
    void hand(std::function<void()> answer) {
        std::lock_guard lock(mutex_);
        if (!receiver_)
            return;
        answers_.push_back(std::move(answer));
        // While we hold the mutex the receiver cannot be deleted; a wake-up still queued when
        // it is, is dropped with it.
        QMetaObject::invokeMethod(receiver_, "takeAnswers", Qt::QueuedConnection);
    }
    // On the window's thread.
    void takeAnswers() {
        std::deque<std::function<void()>> taken;
        {
            std::lock_guard lock(mutex_);
            taken.swap(answers_);
        }
        for (const auto& answer : taken)
            answer();
    }
    // On the window's thread: no answer is carried out any more.
    void close() {
        std::lock_guard lock(mutex_);
        delete receiver_;
        receiver_ = nullptr;
        answers_.clear();
    }

private:
    std::mutex mutex_;
    ResolvedReceiver* receiver_;
    std::deque<std::function<void()>> answers_;
};

void ResolvedReceiver::takeAnswers() {
    inbox_.takeAnswers();
}

QtRedirectResolving::QtRedirectResolving(std::shared_ptr<RedirectResolver> resolver)
    : resolver_(std::move(resolver)), inbox_(std::make_shared<ResolvedInbox>()) {}

QtRedirectResolving::~QtRedirectResolving() {
    inbox_->close();
}

void QtRedirectResolving::resolve(const std::string& address,
                                  std::function<void(const Resolution&)> done) {
    std::thread([resolver = resolver_, inbox = inbox_, address, done = std::move(done)] {
        const Resolution answer = resolver->resolve(address);
        inbox->hand([done, answer] { done(answer); });
    }).detach();
}

} // namespace shareseek

#include "qt_redirect_resolving.moc"
