#include "ui/qt/call_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace shareseek {
namespace {

using namespace std::chrono_literals;

// A queue whose wake-ups are counted instead of sent to a window's thread.
struct CountedQueue {
    std::atomic<int> wakes{0};
    CallQueue queue{[this] { ++wakes; }};
};

void slowCall() {
    std::this_thread::sleep_for(2ms);
}

// However a slice ends, the next call handed over wakes the window's thread when nothing is
// scheduled to run it: else a worker waiting for a read would wait for good.
TEST(CallQueue, TheCallAfterASliceThatEndedPastItsBudgetWakesTheWindow) {
    struct Case {
        const char* name;
        int callsBefore;   // calls pending when the slice starts
        bool expectedLeft; // whether the slice leaves some
    };
    for (const Case& c : {Case{"its last call ends past the budget", 1, false},
                          Case{"calls are left at the budget", 3, true}}) {
        SCOPED_TRACE(c.name);
        CountedQueue q;
        for (int i = 0; i < c.callsBefore; ++i)
            q.queue.post(slowCall);
        EXPECT_EQ(q.wakes, 1) << "the first call handed over asks for a wake-up";
        EXPECT_EQ(q.queue.runPending(1ms), c.expectedLeft);
        if (c.expectedLeft) {
            EXPECT_EQ(q.wakes, 2) << "calls left: the slice asks for the next wake-up itself";
            while (q.queue.runPending(1ms)) {
            }
        }
        const int before = q.wakes;
        q.queue.post([] {});
        EXPECT_EQ(q.wakes, before + 1) << "nothing was scheduled, so this call must wake";
    }
}

// A budget of zero ends every slice after its first call: the flag must still come right.
TEST(CallQueue, ASliceOfZeroStillLeavesTheQueueWakeable) {
    CountedQueue q;
    int carried = 0;
    q.queue.post([&] { ++carried; });
    EXPECT_FALSE(q.queue.runPending(0ms));
    q.queue.post([&] { ++carried; });
    EXPECT_EQ(q.wakes, 2);
    EXPECT_FALSE(q.queue.runPending(0ms));
    EXPECT_EQ(carried, 2);
}

// A worker's read waits for the window's thread; the window's thread, woken, carries it out.
TEST(CallQueue, AReadFromAWorkerIsCarriedOutAfterASliceThatRanOutOfTime) {
    std::atomic<int> wakes{0};
    CallQueue queue([&] { ++wakes; });
    queue.post(slowCall);
    wakes = 0;             // the event loop takes the wake-up the call asked for...
    queue.runPending(1ms); // ...and runs a slice that ends past its budget
    std::atomic<bool> read{false};
    std::thread worker([&] { queue.postAndWait([&] { read = true; }); });
    // The window's thread runs only when woken, as its event loop would.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!read && std::chrono::steady_clock::now() < deadline) {
        if (wakes.exchange(0) > 0)
            queue.runPending(8ms);
        std::this_thread::sleep_for(1ms);
    }
    const bool carried = read;
    queue.abandon(); // lets the worker go either way
    worker.join();
    EXPECT_TRUE(carried) << "the worker's read was never woken for";
}

// On the window's thread a read carries out everything handed over before it.
TEST(CallQueue, AReadOnTheWindowsThreadSeesEveryChangeBeforeIt) {
    CountedQueue q;
    int value = 0;
    for (int i = 1; i <= 50; ++i)
        q.queue.post([&value, i] { value = i; }, {}, true);
    int seen = -1;
    q.queue.postAndRun([&] { seen = value; });
    EXPECT_EQ(seen, 50);
    EXPECT_EQ(q.queue.pending(), 0u);
}

} // namespace
} // namespace shareseek
