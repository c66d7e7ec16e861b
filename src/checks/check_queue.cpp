#include "checks/check_queue.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace shareseek {

struct CheckQueue::State {
    struct Waiting {
        ShareLink share;
        Done done;
        int round;
        bool askAgain;
    };
    struct Service {
        std::deque<Waiting> waiting;
        int threads = 0;
    };

    std::shared_ptr<LinkChecker> checker;
    int perService = 1;
    mutable std::mutex mutex;
    std::map<ShareKind, Service> services;
    int round = 0; // raised by each drop; verdicts of an earlier round are not handed out
    int pending = 0;
    bool ended = false;

    // One thread of `kind`: checks its links until none waits.
    void serve(ShareKind kind) {
        std::unique_lock lock(mutex);
        Service& service = services[kind];
        while (!ended && !service.waiting.empty()) {
            Waiting next = std::move(service.waiting.front());
            service.waiting.pop_front();
            lock.unlock();
            const CheckVerdict verdict = checker->check(next.share, next.askAgain);
            lock.lock();
            if (next.round != round || ended)
                continue;
            --pending;
            // Handed out under the lock, so that a drop made meanwhile is seen by both sides.
            next.done(verdict);
        }
        --service.threads;
    }
};

CheckQueue::CheckQueue(std::shared_ptr<LinkChecker> checker, int perService)
    : state_(std::make_shared<State>()) {
    state_->checker = std::move(checker);
    state_->perService = std::max(1, perService);
}

CheckQueue::~CheckQueue() {
    std::lock_guard lock(state_->mutex);
    state_->ended = true;
    for (auto& [kind, service] : state_->services)
        service.waiting.clear();
}

void CheckQueue::check(const ShareLink& share, Done done, bool askAgain) {
    std::lock_guard lock(state_->mutex);
    State::Service& service = state_->services[share.kind];
    service.waiting.push_back({share, std::move(done), state_->round, askAgain});
    ++state_->pending;
    if (service.threads >= state_->perService)
        return;
    try {
        // The thread holds the state: it outlives the queue while a request is under way.
        std::thread([state = state_, kind = share.kind] { state->serve(kind); }).detach();
        ++service.threads;
    } catch (const std::system_error&) {
        // No thread to spare: a running thread of the service takes the link later; with none,
        // the link cannot be checked now.
        if (service.threads == 0) {
            Done refused = std::move(service.waiting.back().done);
            service.waiting.pop_back();
            --state_->pending;
            refused({Verdict::unknown, "无法开始检查"});
        }
    }
}

void CheckQueue::dropWaiting() {
    std::lock_guard lock(state_->mutex);
    ++state_->round;
    state_->pending = 0;
    for (auto& [kind, service] : state_->services)
        service.waiting.clear();
}

int CheckQueue::pending() const {
    std::lock_guard lock(state_->mutex);
    return state_->pending;
}

} // namespace shareseek
